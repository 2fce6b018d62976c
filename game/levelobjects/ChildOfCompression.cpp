/*
 * Keeps a press cycling by letting each half start the other: a finished tween starts a pause, and
 * the pause ends by starting the opposite tween. With time 1 and timeDeslay 1.3, a full cycle
 * takes 4.6 s.
 */
#include "game/levelobjects/ChildOfCompression.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"

namespace game {

void ChildOfCompression::start() {
    vtStart = transform().position();
    yStart = vtStart.y;
}

// Each finished move starts the pause before the next one.
void ChildOfCompression::moveTo(float height, bool thenUp) {
    // The callback holds a Ref instead of a bare this, so a move that finishes after the component
    // has gone does nothing.
    engine::Ref<ChildOfCompression> self = this;
    engine::tween::moveY(&object(), height, time).ease(engine::Ease::Linear).onComplete([self, thenUp] {
        if (ChildOfCompression* press = self.get()) thenUp ? press->startUp() : press->startDown();
    });
}

void ChildOfCompression::ActionN() { moveTo(y, true); }

void ChildOfCompression::startUp() {
    stopSequence(up);
    up = startSequence(waitUp());
}

void ChildOfCompression::startDown() {
    stopSequence(down);
    down = startSequence(waitDown());
}

engine::Sequence ChildOfCompression::waitUp() {
    co_await engine::wait(timeDeslay);
    moveTo(yStart, false);
}

engine::Sequence ChildOfCompression::waitDown() {
    co_await engine::wait(timeDeslay);
    moveTo(y, true);
}

void ChildOfCompression::ResetStatus() {
    // Both the tween and the pauses must stop before the position is restored, since whichever was
    // left would carry on the cycle and pull the press away again.
    engine::tween::killTweens(&object());
    stopSequence(up);
    stopSequence(down);
    transform().setPosition(vtStart);
}

MOTOFLIP_COMPONENT(ChildOfCompression, FIELD(y), FIELD(yStart), FIELD(time), FIELD(timeDeslay), OPERATION(ActionN),
                   OPERATION(ResetStatus));

}  // namespace game
