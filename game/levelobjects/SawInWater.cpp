/*
 * Kills the live bike when its shell enters the saw's trigger, and lets others reach the saw
 * through `instance` to launch it or put it back. awake caches the body and start records the home
 * position, so resetVT depends on start having run.
 */
#include "game/levelobjects/SawInWater.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

engine::Ref<SawInWater> SawInWater::instance;

void SawInWater::awake() {
    rb = object().getComponent<engine::RigidBody>();
    instance = this;
}

void SawInWater::start() { vtStart = transform().position(); }

void SawInWater::startRun() {
    // The vertical speed is kept, so a falling or bobbing saw is not halted by the launch.
    if (engine::RigidBody* body = rb.get()) body->setVelocity({x, body->velocity().y});
}

void SawInWater::onTriggerEnter(engine::Collider& other) {
    if (!isShell(other)) return;
    if (newBikeController* bike = liveBike()) bike->dieFrom("saw in water: " + object().name);
}

void SawInWater::resetVT() { transform().setPosition(vtStart); }

MOTOFLIP_COMPONENT(SawInWater, FIELD(x), OPERATION(startRun), OPERATION(resetVT));

}  // namespace game
