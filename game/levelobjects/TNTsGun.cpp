/*
 * The first "shell" contact leads, at once or after timeDelay, to explode(), which handles
 * everything that happens at the moment of the blast and then starts waitFire() for the delayed
 * throw. awake() has to run before that, because it computes the launch point waitFire() reads.
 * isTouch is checked by the trigger alone, so explode() called as an operation runs whatever its
 * value.
 */
#include "game/levelobjects/TNTsGun.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/Release.h"
#include "game/levelobjects/TNT.h"

namespace game {

namespace {
constexpr float kSpawnAbove = 0.5f;      // the projectile leaves from above the crate
constexpr float kThrowDelay = 0.2f;      // from the blast to the projectile
constexpr float kProjectileLife = 0.5f;  // seconds the projectile lives
}  // namespace

// Overwrites any xP and YP given in the level data. A crate at (3, 2) with x = 1 and y = 0 gets
// the launch point (4, 2.5), and moving the crate later does not shift it.
void TNTsGun::awake() {
    const engine::Vec3 at = transform().position();
    xP = at.x + x;
    YP = at.y + kSpawnAbove + y;
}

void TNTsGun::onTriggerEnter(engine::Collider& other) {
    if (isTouch || !other.object().compareTag("shell")) return;
    isTouch = true;
    if (delay) invoke("explode", timeDelay);
    else explode();
}

void TNTsGun::explode() {
    explosion::playSound();
    explosion::spawn(object(), "boom", boom, transform().position());
    explosion::shakeCamera();
    // Empty references and crates already spent are skipped, so a neighbour set off earlier does
    // not explode a second time.
    for (const engine::Ref<TNT>& crate : listTNT)
        if (TNT* c = crate.get(); c && explosion::isArmed(c->object())) c->explode();
    explosion::spend(object());
    for (const engine::Ref<engine::Object>& loose : listObjectFall)
        if (engine::Object* o = loose.get()) releaseBody(*o, "TNTsGun listObjectFall");
    startSequence(waitFire());
}

engine::Sequence TNTsGun::waitFire() {
    co_await engine::wait(kThrowDelay);
    engine::Object* shot = explosion::spawn(object(), "bullect", bullect, {xP, YP, 0});
    // Without a projectile the sequence ends here, so gameObjectOn is not switched on either.
    if (!shot) co_return;
    if (auto* body = shot->getComponent<engine::RigidBody>()) {
        // The mass has to be set before the impulse, since the speed gained is impulse divided by
        // mass: Force 8 on mass 3 gives about 2.7.
        if (changeRB) body->setMass(massNew);
        // Normalizing leaves the strength to Force alone: direction (1, 1) with Force 8 gives an
        // impulse of about (5.7, 5.7), and (2, 2) gives the same.
        body->addForceImpulse(direction.normalized() * Force);
    } else {
        engine::log::error("TNTsGun '", object().name, "': bullect '", bullect.path(), "' has no RigidBody");
    }
    if (gameObjectOn) invoke("onGameObject", timeDelayOn);
    world().destroy(shot, kProjectileLife);
}

void TNTsGun::onGameObject() {
    if (engine::Object* o = gameObjectOn.get()) o->setActive(true);
}

MOTOFLIP_COMPONENT(TNTsGun, FIELD(boom), FIELD(gameObjectOn), FIELD(listObjectFall), FIELD(bullect), FIELD(direction),
                   FIELD(Force), FIELD(timeDelay), FIELD(massNew), FIELD(timeDelayOn), FIELD(isTouch), FIELD(delay),
                   FIELD(changeRB), FIELD(listTNT), FIELD(x), FIELD(y), FIELD(xP), FIELD(YP), OPERATION(explode),
                   OPERATION(onGameObject));

}  // namespace game
