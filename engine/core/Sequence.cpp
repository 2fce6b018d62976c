#include "engine/core/Sequence.h"

#include "engine/core/World.h"

namespace engine {

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    SequenceWait& w = h.promise().wait;
    w.kind = kind;
    if (!World::hasCurrent()) {  // nothing to measure against: due at the next run
        w.kind = SequenceWait::Kind::None;
        return;
    }
    const World& world = World::current();
    double s = seconds > 0 ? seconds : 0;
    switch (kind) {
        case SequenceWait::Kind::Scaled: w.until = world.timeExact() + s; break;
        case SequenceWait::Kind::Realtime: w.until = world.realtime() + s; break;
        case SequenceWait::Kind::NextFrame: w.until = static_cast<double>(world.frameCount()); break;
        case SequenceWait::Kind::None: break;
    }
}

}  // namespace engine
