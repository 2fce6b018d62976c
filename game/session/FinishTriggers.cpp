/*
 * Two one-shot triggers that turn a contact into a delayed action: one ends the level, the other
 * flings the bike. Each latches its flag at the first accepted contact and then schedules the rest
 * with invoke, so repeated contacts cannot schedule it twice.
 */
#include "game/session/FinishTriggers.h"

#include "engine/core/Object.h"
#include "game/bike/newBikeController.h"
#include "game/session/ContactObject.h"
#include "game/session/GameController.h"

namespace game {
namespace {
constexpr int kDefaultLayer = 0;
}  // namespace

void FinishFake::onTriggerEnter(engine::Collider& other) {
    if (const engine::Object* o = contactObject(other)) touchedBy(*o);
}

void FinishFake::touchedBy(const engine::Object& other) {
    // A contact while no bike exists returns before the latch, so the trigger stays armed.
    if (notCollision || !other.compareTag("shell") || !newBikeController::instance) return;
    notCollision = true;
    if (engine::Object* carObject = car.get()) carObject->setLayer(kDefaultLayer);
    // From now on a death shows no revive panel.
    if (GameController* game = GameController::instance.get()) game->isFinished = true;
    invoke(
        [] {
            // The controller is looked up again because this runs timeDeslay later, when the
            // earlier pointer may be stale.
            if (GameController* game = GameController::instance.get()) {
                game->isFinished = true;
                game->Finished();
            }
        },
        timeDeslay);
}

void FinishTrap::onTriggerEnter(engine::Collider& other) {
    if (const engine::Object* o = contactObject(other)) touchedBy(*o);
}

void FinishTrap::touchedBy(const engine::Object& other) {
    if (notTouch || !(other.compareTag("shell") || other.compareTag("shellTop"))) return;
    notTouch = true;
    // The name must match the OPERATION entry registered below.
    invoke("ActionFinish", time);
}

void FinishTrap::ActionFinish() {
    if (newBikeController* bike = newBikeController::instance.get()) bike->ActionFed();
}

MOTOFLIP_COMPONENT(FinishFake, FIELD(timeDeslay), FIELD(car), FIELD(notCollision));
MOTOFLIP_COMPONENT(FinishTrap, FIELD(time), FIELD(notTouch), OPERATION(ActionFinish));

}  // namespace game
