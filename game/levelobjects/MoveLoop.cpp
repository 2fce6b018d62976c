/*
 * Keeps an object shuttling with two tween legs that name each other as successor. A full cycle
 * takes time1 + time2 + 2 * timeDelay, for example 2 + 2 + 0.02 = 4.02 s.
 */
#include "game/levelobjects/MoveLoop.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace game {

void MoveLoop::start() { MoveLoop1(); }

void MoveLoop::MoveLoop1() { leg(vt1, time1, "MovePlus"); }

void MoveLoop::MovePlus() { leg(vt2, time2, "MoveLoop1"); }

void MoveLoop::leg(engine::Vec2 to, float seconds, const char* then) {
    engine::Ref<MoveLoop> self(this);
    // The target's z is 0, so an object placed at another depth is brought to z 0 by the first
    // leg.
    engine::tween::moveTo(&object(), engine::Vec3(to, 0), seconds)
        .ease(engine::Ease::Linear)
        .onComplete([self, then] {
            if (MoveLoop* mover = self.get()) mover->invoke(then, mover->timeDelay);
        });
}

MOTOFLIP_COMPONENT(MoveLoop, FIELD(runStart), FIELD(vt1), FIELD(vt2), FIELD(time1), FIELD(time2), FIELD(timeDelay),
                   OPERATION(MoveLoop1), OPERATION(MovePlus));

}  // namespace game
