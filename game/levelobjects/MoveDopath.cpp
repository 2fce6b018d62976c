/*
 * Runs path tweens one leg at a time and chains them by operation name. MoveDoP picks the plain or
 * the looping mode; in the loop each leg names the other as its successor, so the two alternate.
 */
#include "game/levelobjects/MoveDopath.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace game {

void MoveDopath::MoveDoP() {
    if (loopMove) MoveLoop();
    else pathLeg(listVT, time, movePro ? "movePlus" : nullptr);
}

void MoveDopath::movePlus() { pathLeg(listVTpro, timePro, nullptr); }

void MoveDopath::MoveLoop() { pathLeg(listVT, time, "MoveLoop1"); }

void MoveDopath::MoveLoop1() { pathLeg(listVTpro, timePro, "MoveLoop"); }

void MoveDopath::pathLeg(const std::vector<engine::Vec3>& points, float seconds, const char* then) {
    // The path starts from wherever the object stands when the leg begins.
    engine::Ref<MoveDopath> self(this);
    engine::tween::movePath(&object(), points, seconds)
        .ease(engine::Ease::Linear)
        .onComplete([self, then] {
            // The component may be gone when the tween ends, so the callback goes through a Ref
            // and stops if it no longer resolves.
            MoveDopath* mover = self.get();
            if (!mover) return;
            // The kill comes before the invoke, so it cannot stop the tween of the next leg.
            engine::tween::killTweens(&mover->object());
            if (then) mover->invoke(then, mover->timeDelay);
        });
}

MOTOFLIP_COMPONENT(MoveDopath, FIELD(time), FIELD(timePro), FIELD(timeDelay), FIELD(listVT), FIELD(listVTpro),
                   FIELD(movePro), FIELD(loopMove), OPERATION(MoveDoP), OPERATION(movePlus), OPERATION(MoveLoop),
                   OPERATION(MoveLoop1));

}  // namespace game
