/*
 * Fires a row of barrels from one sequence, so a barrel goes through blast, pause, shot and pause
 * before the next begins. The length of TNT sets the number of barrels, and firePoint is matched
 * to it by index.
 */
#include "game/levelobjects/GunPro.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/TNT.h"

namespace game {

void GunPro::fire() { startSequence(waitI()); }

engine::Sequence GunPro::waitI() {
    for (size_t i = 0; i < TNT.size(); ++i) {
        if (game::TNT* crate = TNT[i].get()) crate->explode();
        // Both waits run even when a crate or fire point is missing. With 0.1 and 0.15, barrel i
        // blasts at about i * 0.25 s, so barrel 2 blasts at 0.5 s and shoots at 0.6 s.
        co_await engine::wait(timeDelayFire1);
        // A barrel without a fire point is a level-data fault: that shot is skipped, the rhythm kept.
        engine::Object* point = i < firePoint.size() ? firePoint[i].get() : nullptr;
        if (!point) {
            engine::log::error("GunPro '", object().name, "': no firePoint for barrel ", i);
        } else if (engine::Object* shot = explosion::spawn(object(), "ball", ball, point->transform().position())) {
            if (auto* body = shot->getComponent<engine::RigidBody>()) body->setVelocity(direction);
        }
        co_await engine::wait(timeDelayFire2);
    }
}

MOTOFLIP_COMPONENT(GunPro, FIELD(TNT), FIELD(firePoint), FIELD(ball), FIELD(direction), FIELD(timeDelayFire1),
                   FIELD(timeDelayFire2), OPERATION(fire));

}  // namespace game
