/*
 * Turns a pendulum with a rotation tween and lets its swinging part knock the bike once. The swing
 * and the knock have separate latches, one on each component, and ResetG clears both while turning
 * the pendulum back to beta.
 */
#include "game/levelobjects/Pendulum.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

namespace {
constexpr float kResetTime = 0.1f;
}

void Pendulum::onTriggerEnter(engine::Collider& other) {
    if (isShell(other) && !isTouch) action();
}

void Pendulum::action() {
    // Set here rather than in the trigger handler, so a direct call of action also uses up the
    // triggered swing.
    isTouch = true;
    engine::tween::rotateTo(&object(), anpha, time);
}

void Pendulum::ResetG() {
    isTouch = false;
    if (game::ChildOfPendulum* child = ChildOfPendulum.get()) child->istouch = false;
    engine::tween::rotateTo(&object(), beta, kResetTime);
}

void ChildOfPendulum::onCollisionEnter(engine::Collision& collision) {
    if (istouch || !collision.other || !hasTag(*collision.other, tags::bike)) return;
    newBikeController* bike = collision.gameObject().getComponent<newBikeController>();
    if (!bike || bike->isDie) return;
    // Latched only once a living bike is found, so touching a dead one does not use up the knock.
    istouch = true;
    bike->collisionWithPendulum(transform().position());
}

MOTOFLIP_COMPONENT(Pendulum, FIELD(beta), FIELD(anpha), FIELD(time), FIELD(ChildOfPendulum), OPERATION(action),
                   OPERATION(ResetG));
MOTOFLIP_COMPONENT(ChildOfPendulum, FIELD(istouch));

}  // namespace game
