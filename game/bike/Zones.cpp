/*
 * Applies gravity changes, carrying and a single push to the bike as it crosses trigger zones.
 * ChangeG reacts to the collider tagged "bike" and takes the controller from that object, while
 * the other two react to the "shell" trigger. Entry hands the zone's values to the bike's
 * operations, and exit returns gravity to the bike's standard scales.
 */
#include "game/bike/Zones.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/bike/BikeBody.h"
#include "game/bike/Shell.h"
#include "game/bike/ZoneValues.h"
#include "game/bike/newBikeController.h"

namespace game {

namespace {
newBikeController* bikeOnCollider(engine::Collider& c) {
    engine::Object& o = body::objectOf(c);
    return o.compareTag("bike") ? o.getComponent<newBikeController>() : nullptr;
}
bool isShell(engine::Collider& c) { return body::objectOf(c).compareTag("shell"); }
}  // namespace

void ChangeG::onTriggerEnter(engine::Collider& other) {
    if (newBikeController* bike = bikeOnCollider(other)) bike->changeG(g, g1);
}

void ChangeG::onTriggerExit(engine::Collider& other) {
    if (newBikeController* bike = bikeOnCollider(other)) bike->resetG();
}

void SetGandChild::onTriggerEnter(engine::Collider& other) {
    newBikeController* bike = newBikeController::instance.get();
    if (!isShell(other) || !bike) return;
    // The bike may refuse the parent while its notSetParent is set; the lower gravity applies
    // either way.
    if (!notSetChild) bike->getPerent(object());
    bike->reduceG(g, g1);
}

void SetGandChild::onTriggerExit(engine::Collider& other) {
    newBikeController* bike = newBikeController::instance.get();
    if (!isShell(other) || !bike) return;
    bike->setPerent();
    bike->resetG();
}

void Bounce::onTriggerEnter(engine::Collider& other) {
    if (isT || !isShell(other)) return;
    Shell* shell = body::objectOf(other).getComponent<Shell>();
    // Returning here leaves isT unset, so the zone keeps its one push for a later entry.
    if (!shell || !shell->bc) return;
    shell->bc->collisionBounce(transform().position(), Force);
    isT = true;
}

MOTOFLIP_COMPONENT(ChangeReturnRatio, FIELD(returnRatio));
MOTOFLIP_COMPONENT(ChangeDrag, FIELD(Returndrag));
MOTOFLIP_COMPONENT(SetSpeed, FIELD(drag));
MOTOFLIP_COMPONENT(ChangeG, FIELD(g), FIELD(g1));
MOTOFLIP_COMPONENT(SetGandChild, FIELD(g), FIELD(g1), FIELD(notSetChild));
MOTOFLIP_COMPONENT(Bounce, FIELD(Force));

}  // namespace game
