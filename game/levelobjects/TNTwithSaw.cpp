/*
 * start() records where the saw stands, fire() frees it and sets off the crate, and reset() undoes
 * both using the recorded position. start() must therefore have run before reset() is called.
 */
#include "game/levelobjects/TNTwithSaw.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"
#include "game/levelobjects/TNT.h"

namespace game {

void TNTwithSaw::start() {
    if (engine::Object* saw = Saw.get()) vtStart = saw->transform().position().xy();
    else engine::log::error("TNTwithSaw '", object().name, "': Saw is not set");
}

void TNTwithSaw::fire() {
    engine::Object* saw = Saw.get();
    engine::RigidBody* body = saw ? bodyToRelease(*saw, "TNTwithSaw") : nullptr;
    // The body becomes dynamic before it is thrown, because a static body does not respond to a
    // velocity or an impulse.
    if (body) body->setBodyType(engine::BodyType::Dynamic);
    // The crate goes off even when the saw or its body is absent; only the throw below is skipped
    // then.
    if (game::TNT* crate = TNT.get()) crate->explode();
    if (!body) return;
    if (!addForce) body->setVelocity(F);
    else body->addForceImpulse(F.normalized() * force);
}

void TNTwithSaw::reset() {
    if (game::TNT* crate = TNT.get()) crate->notHide();
    engine::Object* saw = Saw.get();
    if (!saw) return;
    saw->transform().setPosition(engine::Vec3(vtStart, 0));
    if (auto* body = saw->getComponent<engine::RigidBody>()) body->setBodyType(engine::BodyType::Static);
}

MOTOFLIP_COMPONENT(TNTwithSaw, FIELD(Saw), FIELD(TNT), FIELD(vtStart), FIELD(F), FIELD(addForce), FIELD(force),
                   OPERATION(fire), OPERATION(reset));

}  // namespace game
