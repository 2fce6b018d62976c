/*
 * Waits timeDelay seconds after the first bike entry, then starts a single kind of mechanism
 * chosen by a fixed chain of tests. isF closes the trigger from then on, though action can also be
 * called directly as an operation.
 */
#include "game/levelobjects/CollisionPro.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/CarMove.h"
#include "game/levelobjects/CarPro.h"
#include "game/levelobjects/ChangeRigidbody.h"
#include "game/levelobjects/Gun.h"
#include "game/levelobjects/GunPro.h"
#include "game/levelobjects/MoveDopath.h"
#include "game/levelobjects/ParentMove.h"
#include "game/levelobjects/ReduceBodyType.h"
#include "game/levelobjects/RockFly.h"
#include "game/levelobjects/RotationPro.h"
#include "game/levelobjects/SolMove.h"
#include "game/levelobjects/TNTwithSaw.h"

namespace game {

void CollisionPro::onTriggerEnter(engine::Collider& other) {
    if (isF || !other.object().compareTag("bike")) return;
    // Set before the delay, so several bike colliders entering together schedule one action.
    isF = true;
    invoke("action", timeDelay);
}

// A flag set with its reference empty is a level-data fault: that step does nothing, and the
// steps after it are not tried either.
void CollisionPro::action() {
    // Order is priority: with gun1 and RFly both set, only the gun fires.
    if (gun1) {
        if (game::Gun* g = Gun.get()) g->fire();
    } else if (GunPro) {
        GunPro->fire();
    } else if (CarMove) {
        CarMove->moveN();
    } else if (TNTwSaw) {
        if (game::TNTwithSaw* t = TNTwithSaw.get()) t->fire();
    } else if (SolMove) {
        SolMove->moveW();
    } else if (RFly) {
        // The one branch with several targets: each rock still present is launched, and empty
        // entries are passed over.
        for (const engine::Ref<game::RockFly>& rock : RockFly)
            if (game::RockFly* r = rock.get()) r->Fly();
    } else if (HCircle) {
        if (game::ReduceBodyType* b = ReduceBodyType.get()) b->Action();
    } else if (moveDoP) {
        if (game::MoveDopath* m = MoveDopath.get()) m->MoveDoP();
    } else if (RotationP) {
        if (game::RotationPro* r = RotationPro.get()) r->ActionC();
    } else if (changeRB) {
        game::ChangeRigidbody* holder = ChangeRigidbody.get();
        // Goes straight to the platform instead of through ChangeRB; a missing holder and a holder
        // without a platform both end in null and do nothing.
        if (ParentMove* platform = holder ? holder->parentMove.get() : nullptr) platform->move();
    } else if (carProFlag) {
        if (game::CarPro* c = CarPro.get()) c->movePro();
    }
}

// The carProFlag member is bound by hand because its content key, "_CarPro", differs from its
// name; "CarPro" is the key of the reference.
MOTOFLIP_COMPONENT(CollisionPro, FIELD(gun1), FIELD(gunPro), FIELD(Car), FIELD(TNTwSaw), FIELD(Sol), FIELD(RFly),
                   FIELD(HCircle), FIELD(moveDoP), FIELD(RotationP), FIELD(changeRB),
                   [](auto& b) { b.field("_CarPro", &CollisionPro::carProFlag); }, FIELD(Gun), FIELD(GunPro),
                   FIELD(CarMove), FIELD(TNTwithSaw), FIELD(SolMove), FIELD(RockFly), FIELD(ReduceBodyType),
                   FIELD(MoveDopath), FIELD(RotationPro), FIELD(ChangeRigidbody), FIELD(CarPro), FIELD(isF),
                   FIELD(timeDelay), OPERATION(action));

}  // namespace game
