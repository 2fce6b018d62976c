/*
 * Runs coroutine sequences and delayed calls for components, on the world's clocks. start runs a
 * sequence's first part and invoke queues a call; each run then gathers what is due into batch_,
 * sorts it and executes it. Executed code may itself start, stop, invoke or cancel, so depth_
 * marks that indices into sequences_ are in use: finish frees a coroutine but leaves its slot, and
 * compact removes empty slots only once depth_ is back to 0. Owners are held by Ref and looked up
 * again before an item runs, since they may have been destroyed meanwhile.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::string ownerName(const Component* c) {
    if (!c) return "a destroyed component";
    const TypeInfo* type = Registry::instance().find(*c);
    return concat(type ? type->name : std::string("component"), " on '", c->object().name, "'");
}

// Ref takes a non-const pointer; the callers that hold a const Component only compare the result.
Ref<Component> refTo(const Component& c) { return Ref<Component>(const_cast<Component*>(&c)); }

// Marks a batch item as a delayed call; no real index into sequences_ can equal it.
constexpr size_t kDelayedCall = SIZE_MAX;

}  // namespace

Scheduler::Scheduler(World& world) : world_(world) {
    // Room for a busy scene's timers from the start: riding allocates nothing for them.
    delayed_.reserve(256);
    batch_.reserve(64);
    sequences_.reserve(64);
}

Scheduler::~Scheduler() {
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
}

size_t Scheduler::sequenceCount() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return bool(r.handle); }));
}

size_t Scheduler::delayedCount() const {
    size_t n = 0;
    for (auto& d : delayed_) n += !d.cancelled;
    for (auto& b : batch_) n += b.sequenceIndex == kDelayedCall && !b.call.cancelled;
    return n;
}

// The first part runs at once, up to the first co_await (so a sequence can set things up in the
// frame it was started in).
SequenceHandle Scheduler::start(Component& owner, Sequence seq) {
    // release gives up the Sequence's hold on the coroutine, so from here on the scheduler must
    // destroy it, also on the early exit below.
    Sequence::Handle h = seq.release();
    if (!h) return {};
    if (!owner.object().activeInHierarchy()) {
        log::error(ownerName(&owner), ": cannot start a sequence while the object is inactive");
        h.destroy();
        return {};
    }
    uint64_t id = nextId_++;
    owner.scheduled_ = true;
    sequences_.push_back(Running{id, refTo(owner), h});
    ++depth_;
    resume(sequences_.size() - 1);
    --depth_;
    compact();
    // The sequence may already have ended inside resume; its id then matches nothing, and a stop
    // with it has no effect.
    return {id};
}

void Scheduler::resume(size_t index) {
    Sequence::Handle h = sequences_[index].handle;
    sequences_[index].executing = true;
    h.promise().wait = {};
    h.resume();  // may start, stop or add sequences: nothing is erased while depth_ > 0
    // Fetched again because the coroutine may have started others, and push_back can move the
    // vector's elements.
    Running& r = sequences_[index];
    r.executing = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log::error(ownerName(r.owner.get()), ": sequence threw: ", e.what());
        } catch (...) {
            log::error(ownerName(r.owner.get()), ": sequence threw");
        }
        finish(index);
    } else if (h.done() || r.stopped) {
        finish(index);
    }
}

void Scheduler::finish(size_t index) {
    Running& r = sequences_[index];
    if (r.handle) r.handle.destroy();
    // The slot stays, empty, so indices held by run and resume keep their meaning.
    r.handle = {};
}

void Scheduler::compact() {
    if (depth_ > 0) return;
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

void Scheduler::stop(SequenceHandle h) {
    if (!h) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (r.id != h.id || !r.handle) continue;
        if (r.executing) r.stopped = true;  // cannot free a frame that is running: ends when it yields
        else finish(i);
        break;
    }
    compact();
}

void Scheduler::stopAll(const Component& owner) {
    if (!owner.scheduled_) return;  // a scene of components that never waited goes quickly
    Ref<Component> o = refTo(owner);
    bool any = false;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (!r.handle || !(r.owner == o)) continue;
        any = true;
        if (r.executing) r.stopped = true;
        else finish(i);
    }
    if (any) compact();
}

void Scheduler::invoke(Component& owner, std::string_view name, std::function<void()> call, float delay) {
    // A negative, NaN or infinite delay counts as 0, which makes the call due at the next run.
    double d = delay > 0 && std::isfinite(delay) ? delay : 0;
    owner.scheduled_ = true;
    delayed_.push_back(Delayed{nextId_++, refTo(owner), name, std::move(call), world_.timeExact() + d});
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
    if (!owner.scheduled_) return;
    Ref<Component> o = refTo(owner);
    // An empty name matches all of the owner's delayed calls.
    auto matches = [&](const Delayed& d) { return d.owner == o && (name.empty() || d.name == name); };
    std::erase_if(delayed_, matches);
    // Only flagged, not erased: run is walking batch_ and may be inside this very call.
    for (auto& b : batch_)  // due in the run going on now
        if (b.sequenceIndex == kDelayedCall && matches(b.call)) b.call.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    if (!owner.scheduled_) return false;
    Ref<Component> o = refTo(owner);
    auto matches = [&](const Delayed& d) { return !d.cancelled && d.owner == o && (name.empty() || d.name == name); };
    if (std::any_of(delayed_.begin(), delayed_.end(), matches)) return true;
    return std::any_of(batch_.begin(), batch_.end(),
                       [&](const Due& b) { return b.sequenceIndex == kDelayedCall && matches(b.call); });
}

bool Scheduler::isDue(const SequenceWait& w, double& overdue) const {
    switch (w.kind) {
        case SequenceWait::Kind::Scaled: overdue = world_.timeExact() - w.until; return overdue >= 0;
        case SequenceWait::Kind::Realtime: overdue = world_.realtime() - w.until; return overdue >= 0;
        // until holds a frame number here, not a time: with 41, the wait ends at frame 42.
        case SequenceWait::Kind::NextFrame: overdue = 0; return static_cast<double>(world_.frameCount()) > w.until;
        case SequenceWait::Kind::None: overdue = 0; return true;
    }
    return false;
}

// What became due runs most overdue first (then in order of creation). Anything started or
// invoked meanwhile waits for the next run, so a zero delay cannot loop within one frame.
void Scheduler::run() {
    if (depth_ > 0) return;
    ++depth_;
    batch_.clear();
    const double now = world_.timeExact();
    size_t keep = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        Delayed& d = delayed_[i];
        // Due calls move to batch_ and the rest close up in order: with the second of three due,
        // the third moves to slot 1 and keep ends at 2.
        if (d.due <= now) {
            double overdue = now - d.due;
            uint64_t id = d.id;
            batch_.push_back(Due{overdue, id, kDelayedCall, std::move(d)});
        } else {
            if (keep != i) delayed_[keep] = std::move(d);
            ++keep;
        }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(keep), delayed_.end());

    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (!r.handle) continue;
        Component* owner = r.owner.get();
        if (!owner || !owner->object().activeInHierarchy()) {  // never resume for a dead or inactive owner
            finish(i);
            continue;
        }
        double overdue = 0;
        if (isDue(r.handle.promise().wait, overdue)) batch_.push_back(Due{overdue, r.id, i, {}});
    }

    std::sort(batch_.begin(), batch_.end(), [](const Due& a, const Due& b) {
        // At time 10, a call due at 9.5 goes before one due at 9.9. Equal values fall back to the
        // id, which grows with creation; a next-frame wait counts as 0 overdue.
        return a.overdue != b.overdue ? a.overdue > b.overdue : a.id < b.id;
    });

    for (size_t k = 0; k < batch_.size(); ++k) {
        if (batch_[k].sequenceIndex != kDelayedCall) {
            size_t i = batch_[k].sequenceIndex;
            Running& r = sequences_[i];
            if (!r.handle || r.id != batch_[k].id) continue;  // stopped by an earlier item
            Component* owner = r.owner.get();
            // Tested again, since an earlier item may have destroyed or deactivated the owner.
            if (!owner || !owner->object().activeInHierarchy()) { finish(i); continue; }
            resume(i);
            continue;
        }
        Delayed& d = batch_[k].call;
        if (d.cancelled) continue;
        // Set before the call, so that isInvoking no longer counts this entry while the call runs,
        // though it does count a fresh invoke of the same name.
        d.cancelled = true;  // done: no longer "invoking"
        Component* owner = d.owner.get();
        // A delayed call needs only a living owner; unlike a sequence, it also runs while the
        // object is inactive.
        if (!owner) continue;
        std::string what;
        // An exception ends only this item: it is logged and the rest of the batch still runs.
        try {
            // Without a function, the name is looked up as an operation on the owner and called
            // with no argument.
            if (d.call) {
                d.call();
            } else if (std::string error; !Registry::instance().call(*owner, d.name, {}, &error)) {
                log::error("delayed call '", d.name, "' on '", owner->object().name, "': ", error);
            }
            continue;
        } catch (const std::exception& e) {
            what = concat(": ", e.what());
        } catch (...) {
        }
        std::string call = d.name.empty() ? std::string("delayed call") : concat("delayed call '", d.name, "'");
        log::error(ownerName(d.owner.get()), ": ", call, " threw", what);
    }
    batch_.clear();
    --depth_;
    compact();
}

}  // namespace engine
