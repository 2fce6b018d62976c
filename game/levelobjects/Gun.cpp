/*
 * Fires one barrel: blast the crates, wait, then create a projectile and launch it. Two sequences
 * share blast and spawnBall: waitFire runs by itself after start, waitI after a call of fire, and
 * they differ in how they launch the shot and how long it lives.
 */
#include "game/levelobjects/Gun.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/bike/Zones.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/TNT.h"

namespace game {

namespace {
constexpr float kAutoShotDelay = 0.7f;   // from the level's load to the automatic blast
constexpr float kBlastToShot = 0.2f;     // from the blast to the projectile
constexpr float kAutoShotLife = 4;       // seconds the automatic shot lives
constexpr float kTriggeredShotLife = 7;  // seconds a triggered shot lives
}  // namespace

void Gun::start() {
    if (!isStart) startSequence(waitFire());
}

void Gun::fire() {
    // The blast happens within the call; only the projectile waits for the sequence.
    blast();
    startSequence(waitI());
}

void Gun::blast() {
    for (const engine::Ref<game::TNT>& crate : TNT)
        if (game::TNT* c = crate.get()) c->explode();
}

// A null result ends the shot in both sequences. A missing RigidBody is only logged and the
// projectile still returned, which is why the callers test for the body again before launching it.
engine::Object* Gun::spawnBall() {
    engine::Object* point = firePoint.get();
    if (!point) {
        engine::log::error("Gun '", object().name, "': firePoint is not set; no shot");
        return nullptr;
    }
    engine::Object* shot = explosion::spawn(object(), "ball", ball, point->transform().position());
    if (shot && !shot->getComponent<engine::RigidBody>())
        engine::log::error("Gun '", object().name, "': ball '", ball.path(), "' has no RigidBody");
    return shot;
}

engine::Sequence Gun::waitFire() {
    co_await engine::wait(kAutoShotDelay);
    blast();
    co_await engine::wait(kBlastToShot);
    // Reached about 0.9 s after start: 0.7 s up to the blast and 0.2 s more.
    engine::Object* shot = spawnBall();
    if (!shot) co_return;
    if (auto* body = shot->getComponent<engine::RigidBody>()) body->setVelocity(direction);
    world().destroy(shot, kAutoShotLife);
}

engine::Sequence Gun::waitI() {
    co_await engine::wait(kBlastToShot);
    engine::Object* shot = spawnBall();
    if (!shot) co_return;
    auto* body = shot->getComponent<engine::RigidBody>();
    if (useScale) {
        shot->transform().setLocalScale({ScaleX, ScaleY});
        // Only the heading of direction counts here, as its length is normalised away: (-8, 0)
        // with Force 600 gives an impulse of (-600, 0).
        if (body) body->addForceImpulse(direction.normalized() * Force);
    } else {
        // Here the length of direction is the speed, so (-8, 0) flies left at 8 units per second.
        // Force does not act on the shot; it is stored in the shot's Bounce for the later knock.
        if (body) body->setVelocity(direction);
        if (auto* knock = shot->getComponent<Bounce>()) knock->Force = Force;
        else engine::log::error("Gun '", object().name, "': ball '", ball.path(), "' has no Bounce for the knock-back");
    }
    world().destroy(shot, kTriggeredShotLife);
}

MOTOFLIP_COMPONENT(Gun, FIELD(TNT), FIELD(ball), FIELD(firePoint), FIELD(direction), FIELD(isStart), FIELD(useScale),
                   FIELD(Force), FIELD(ScaleX), FIELD(ScaleY), OPERATION(fire));

}  // namespace game
