/*
 * Turns a bike's entry into one delayed start of the mechanisms that are set, skipping empty
 * references. Entries share a single pending wait in co, while a ball bypasses it and acts on the
 * flap directly.
 */
#include "game/levelobjects/CollisionDetection.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/levelobjects/MoveSaw.h"
#include "game/levelobjects/RotationN.h"
#include "game/levelobjects/SawMove.h"
#include "game/levelobjects/ScrollBar.h"
#include "game/levelobjects/Steeths.h"

namespace game {

namespace {
constexpr float kSawDriveLife = 7;  // seconds a released saw is driven before its drive is removed
}

void CollisionDetection::onTriggerEnter(engine::Collider& other) {
    const engine::Object& o = other.object();
    if (o.compareTag("bike") && !canTouch) {
        // Set at the entry, not when the wait ends, so with Touch_1 later colliders can't restart
        // the wait either.
        if (Touch_1) canTouch = true;
        if (co) stopSequence(co);
        co = startSequence(waitAction());
        return;
    }
    if (o.compareTag("ball"))
        if (Steeths* flap = st.get()) flap->rotations();
}

engine::Sequence CollisionDetection::waitAction() {
    co_await engine::wait(time);
    if (Steeths* flap = st.get()) flap->rotations();
    if (ScrollBar* bar = sc.get()) bar->action();
    if (MoveSaw* slide = moveSaw.get()) slide->move();
    if (game::SawMove* saw = SawMove.get()) {
        saw->isMove = true;
        // Run as a sequence of its own so the 7 s wait neither delays RotationN below nor is
        // cancelled when a new entry stops co.
        startSequence(waitSawmove(saw));
    }
    if (game::RotationN* spin = RotationN.get()) spin->Action();
}

engine::Sequence CollisionDetection::waitSawmove(engine::Ref<game::SawMove> saw) {
    co_await engine::wait(kSawDriveLife);
    // Destroys the component alone; the saw's object stays in the world.
    if (game::SawMove* s = saw.get()) world().destroy(s);
}

MOTOFLIP_COMPONENT(CollisionDetection, FIELD(sc), FIELD(st), FIELD(moveSaw), FIELD(SawMove), FIELD(RotationN),
                   FIELD(time), FIELD(Touch_1), FIELD(canTouch));

}  // namespace game
