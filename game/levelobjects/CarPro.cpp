/*
 * Switches off the holding motor and pushes both wheels at each physics step until the timer that
 * movePro sets clears run.
 */
#include "game/levelobjects/CarPro.h"

#include "engine/core/Registry.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

namespace game {

void CarPro::movePro() {
    invoke("StopMove", timeMove);
    if (RB_fontWheel) RB_fontWheel->enableMotor(false);
    run = true;
}

void CarPro::fixedUpdate() {
    if (!run) return;
    // Each wheel is tested by itself, so one that is missing or past the limit doesn't stop the
    // drive of the other.
    for (engine::RigidBody* wheel : {fontWheel.get(), backWheel.get()})
        if (wheel && wheel->angularVelocity() >= maxBackTireTorque) wheel->addTorqueImpulse(carspeed);
}

void CarPro::StopMove() { run = false; }

MOTOFLIP_COMPONENT(CarPro, FIELD(RB_fontWheel), FIELD(fontWheel), FIELD(backWheel), FIELD(run), FIELD(carspeed),
                   FIELD(timeMove), FIELD(maxBackTireTorque), OPERATION(movePro), OPERATION(StopMove));

}  // namespace game
