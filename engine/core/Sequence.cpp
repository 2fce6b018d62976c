/*
 * Supplies the memory of coroutine frames and records what a suspended sequence waits for. A freed
 * frame goes on a list of its thread for its size class, and the next frame of that class takes it
 * from there. WaitAwaiter turns a delay into a moment on the current World's clock.
 */
#include "engine/core/Sequence.h"

#include <array>
#include <new>
#include <utility>

#include "engine/core/World.h"

namespace engine {
namespace {

// Frames of up to kClasses * kGrain bytes are kept in lists by size, at most kKept a size;
// larger ones go to the heap each time.
constexpr std::size_t kGrain = 64, kClasses = 16, kKept = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct FrameLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    ~FrameLists() {
        for (FreeBlock* head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};

FrameLists& frameLists() {
    thread_local FrameLists lists;
    return lists;
}

// Sizes 1 to 64 give class 0, 65 to 128 class 1; 1025 gives 16, past the lists.
std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c >= kClasses) return ::operator new(size);
    FrameLists& lists = frameLists();
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        --lists.counts[c];
        return block;
    }
    // Takes the full room of the class, since the block may later serve a larger frame of it.
    return ::operator new((c + 1) * kGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = sizeClass(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FrameLists& lists = frameLists();
    if (lists.counts[c] >= kKept) {
        ::operator delete(frame);
        return;
    }
    // The link is written into the dead frame itself, so the list needs no memory of its own.
    lists.heads[c] = new (frame) FreeBlock{lists.heads[c]};
    ++lists.counts[c];
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    SequenceWait& w = h.promise().wait;
    w.kind = kind;
    if (!World::hasCurrent()) {  // nothing to measure against: due at the next run
        w.kind = SequenceWait::Kind::None;
        return;
    }
    const World& world = World::current();
    // Negative and NaN delays become 0.
    double s = seconds > 0 ? seconds : 0;
    switch (kind) {
        case SequenceWait::Kind::Scaled: w.until = world.timeExact() + s; break;
        case SequenceWait::Kind::Realtime: w.until = world.realtime() + s; break;
        // Holds a frame number here, not seconds.
        case SequenceWait::Kind::NextFrame: w.until = static_cast<double>(world.frameCount()); break;
        case SequenceWait::Kind::None: break;
    }
}

}  // namespace engine
