/*
 * Starts a timed run on a bike's entry or a direct call, releasing the holding motor and adding
 * torque to the driven wheel at each physics step. On entry the bike may also be parented to the
 * cart and have its input blocked. When the timer calls wait, the live bike is let go and the
 * torque stops, but the motor stays off until resetVT puts the cart back.
 */
#include "game/levelobjects/CarMove.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"
#include "game/session/GameController.h"

namespace game {

engine::Ref<CarMove> CarMove::Instance;

void CarMove::awake() {
    rb = object().getComponent<engine::RigidBody>();
    Instance = this;
}

void CarMove::start() { VT = transform().position(); }

void CarMove::startRun() {
    invoke("wait", time);
    run = true;
    if (fw) fw->enableMotor(false);
}

void CarMove::onTriggerEnter(engine::Collider& other) {
    // canCollision shuts out this path only; moveN still starts the cart.
    if (canCollision || !isShell(other)) return;
    startRun();
    newBikeController* bike = bikeOfShell(other);
    // The cart is already running here, so a shell without a bike starts it but skips the carrying
    // and blocking.
    if (!bike) return;
    if (!needSetPerent) bike->object().setParent(&object(), true);
    if (bikeNotMove) {
        if (GameController* game = GameController::instance.get()) game->bikeNotMove = true;
        bike->input = 0;
    }
}

void CarMove::moveN() { startRun(); }

void CarMove::fixedUpdate() {
    if (!run || !moto) return;
    // The cut-off only bounds a drive toward negative spin, as the bike's own does.
    if (moto->angularVelocity() >= maxBackTireTorque) moto->addTorque(carspeed);
}

void CarMove::bounceUpPro(float force, const engine::Object& t) {
    if (rb) rb->addForce(t.transform().up() * force);
}

void CarMove::wait() {
    if (newBikeController* bike = liveBike()) bike->setPerent();
    run = false;
}

void CarMove::resetVT() {
    // The turn back to upright takes 0.1 s, while the position is restored at once.
    engine::tween::rotateTo(&object(), 0, 0.1f);
    run = false;
    if (fw) fw->enableMotor(true);
    transform().setPosition(VT);
}

MOTOFLIP_COMPONENT(CarMove, FIELD(fw), FIELD(moto), FIELD(run), FIELD(canCollision), FIELD(needSetPerent),
                   FIELD(bikeNotMove), FIELD(carspeed), FIELD(time), FIELD(maxBackTireTorque), FIELD(rb),
                   OPERATION(moveN), OPERATION(wait), OPERATION(resetVT));

}  // namespace game
