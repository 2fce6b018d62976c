/*
 * Counts touching fixture pairs per collider pair and calls enter and exit hooks when a count
 * leaves or returns to zero. Box2D's callbacks only store events; process() later gathers them
 * into working_, nets them against the pair table and dispatches the outcomes. Outcomes point into
 * working_ by index, so it must not change until the last one is sent. Events caused by hooks
 * therefore wait in the other queues for the loop's next pass.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Box2D may call these in the middle of a step, while its world is locked, so they only record and
// no component hook runs from here.
class ContactTracker::Listener : public b2ContactListener {
public:
    explicit Listener(ContactTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { tracker_.record(contact, +1); }
    void EndContact(b2Contact* contact) override { tracker_.record(contact, -1); }

private:
    ContactTracker& tracker_;
};

namespace {

constexpr size_t kEventCapacity = 1024;
// slotOf and the probing loops mask with size - 1, which only works for a power of two; grow()
// doubles the size and so keeps it one.
constexpr size_t kInitialTable = 2048;  // a power of two

// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002. A
// reused index with a new generation is a different key, so it does not inherit an old count.
uint64_t keyOf(const Collider* c) {
    HandleTable::Id id = c->handleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Calls `hook` on each component of `receiver` while the receiver lives, is active and not being
// destroyed, and both colliders of the event are still there.
template <class Hook>
void callComponents(Object& receiver, const Ref<Collider>& self, const Ref<Collider>& other, const char* hookName,
                    Hook hook) {
    // A hook may destroy the receiver or change its component list, so the object, the list's size
    // and both colliders are looked up again before each call instead of keeping an iterator.
    Ref<Object> ref(&receiver);
    for (size_t i = 0;; ++i) {
        Object* o = ref.get();
        if (!o || o->dying() || !o->activeInHierarchy() || i >= o->components().size()) return;
        if (!self || !other) return;
        Component* c = o->components()[i].get();
        // An exception must not leave this loop: it would skip the reset of running_ in run(), and
        // every later dispatch would return at once.
        try {
            hook(*c);
        } catch (const std::exception& e) {
            log::error("'", o->name, "': ", hookName, " threw: ", e.what());
        } catch (...) {
            log::error("'", o->name, "': ", hookName, " threw");
        }
    }
}

// The collider's own object, then its body's object when that is another one.
template <class Hook>
void deliver(const Ref<Collider>& self, const Ref<Collider>& other, const char* hookName, Hook hook) {
    Collider* c = self.get();
    if (!c || !other) return;
    Object& own = c->object();
    RigidBody* rb = c->attachedRigidbody();
    // Held as a Ref because the hooks on the collider's own object may destroy the body's object.
    // It stays empty when both are the same object, so its components are not called twice.
    Ref<Object> bodyObject(rb && &rb->object() != &own ? &rb->object() : nullptr);
    callComponents(own, self, other, hookName, hook);
    if (Object* b = bodyObject.get()) callComponents(*b, self, other, hookName, hook);
}

}  // namespace

ContactTracker::ContactTracker() : listener_(std::make_unique<Listener>(*this)), table_(kInitialTable) {
    incoming_.reserve(kEventCapacity);
    held_.reserve(kEventCapacity / 4);
    working_.reserve(kEventCapacity);
    touched_.reserve(kEventCapacity);
    outcomes_.reserve(kEventCapacity);
}

ContactTracker::~ContactTracker() = default;

b2ContactListener* ContactTracker::listener() { return listener_.get(); }

void ContactTracker::record(b2Contact* contact, int delta) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    Event e;
    e.delta = delta;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.keyA = keyOf(ca);
    e.keyB = keyOf(cb);
    // The smaller key goes first, so both fixture orders reach the same table entry. With keys 9
    // and 4 the event is stored as 4, 9, its normal reversed and its velocities exchanged.
    bool swapped = e.keyA > e.keyB;
    // The contact data only matters for a pair that is not touching yet (a wheel rolling on to
    // the next edge of a chain is not a new contact of the wheel and the chain).
    const uint64_t lo = swapped ? e.keyB : e.keyA, hi = swapped ? e.keyA : e.keyB;
    const Entry* known = delta > 0 && !e.trigger ? find(lo, hi, false) : nullptr;
    if (delta > 0 && !e.trigger && !(known && known->count > 0)) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        // Two manifold points give their midpoint, (0, 0) and (2, 0) giving (1, 0); with none,
        // body A's centre of mass stands in. The velocities are read now because the solver
        // changes them before the hooks run.
        b2Vec2 p = n >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : n == 1 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        e.point = fromB2(p);
        e.normal = fromB2(wm.normal);
        e.velocityA = fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
        e.velocityB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
        if (swapped) {
            e.normal = -e.normal;
            std::swap(e.velocityA, e.velocityB);
        }
    }
    if (swapped) {
        std::swap(ca, cb);
        std::swap(e.keyA, e.keyB);
    }
    e.a = Ref<Collider>(ca);
    e.b = Ref<Collider>(cb);
    (holdEnds && delta < 0 ? held_ : incoming_).push_back(e);
}

void ContactTracker::process() {
    // Set before run() so that it also counts in a call from a hook: run() then returns at once,
    // but the running loop sees the flag on its next pass and takes the held ends.
    mergeHeld_ = true;
    run();
}

void ContactTracker::clear() {
    incoming_.clear();
    held_.clear();
    working_.clear();
    touched_.clear();
    outcomes_.clear();
    for (Entry& e : table_) e = Entry{};
    used_ = 0;
}

void ContactTracker::run() {
    if (running_) return;  // the dispatch under way takes the new events
    running_ = true;
    for (;;) {
        working_.clear();
        if (mergeHeld_) {
            working_.insert(working_.end(), held_.begin(), held_.end());
            held_.clear();
            mergeHeld_ = false;
        }
        working_.insert(working_.end(), incoming_.begin(), incoming_.end());
        incoming_.clear();
        // Hooks may have queued more events during the last pass, so the loop ends only when a
        // pass finds nothing waiting.
        if (working_.empty()) break;
        net();
        for (size_t i = 0; i < outcomes_.size(); ++i) dispatch(outcomes_[i]);
    }
    running_ = false;
}

void ContactTracker::net() {
    ++batch_;
    touched_.clear();
    outcomes_.clear();
    for (size_t i = 0; i < working_.size(); ++i) {
        const Event& e = working_[i];
        Entry& entry = findOrInsert(e.keyA, e.keyB, e.trigger);
        // The batch number shows whether the pair was already met in this pass, so startCount is
        // taken once, before its first event, without resetting the whole table.
        if (entry.batch != batch_) {
            entry.batch = batch_;
            entry.startCount = entry.count;
            entry.touched = static_cast<int>(touched_.size());
            touched_.push_back({e.keyA, e.keyB, e.trigger, static_cast<int>(i), -1});
        }
        entry.count += e.delta;
        if (entry.count < 0) entry.count = 0;  // an end never begun: nothing to undo
        Touched& t = touched_[static_cast<size_t>(entry.touched)];
        if (e.delta > 0 && t.firstBegin < 0) t.firstBegin = static_cast<int>(i);
    }
    for (const Touched& t : touched_) {
        // Looked up again by key, as a pointer kept from the first loop could be stale: growing
        // replaces the table and erasing shifts entries.
        Entry* entry = find(t.keyA, t.keyB, t.trigger);
        if (!entry) continue;
        // Only the counts before and after matter. From 1, an end and a begin give 1 again and
        // send nothing; from 0, two begins and an end give 1, one enter with the first begin's
        // data. A solid pair falling to 0 is erased without a hook.
        int before = entry->startCount, after = entry->count;
        if (before == 0 && after > 0)
            outcomes_.push_back({t.firstBegin, true});
        else if (before > 0 && after == 0 && t.trigger)
            outcomes_.push_back({t.firstEvent, false});
        if (after == 0) erase(t.keyA, t.keyB, t.trigger);
    }
}

void ContactTracker::dispatch(const Outcome& outcome) {
    const Event& e = working_[static_cast<size_t>(outcome.event)];
    if (e.trigger) {
        if (outcome.enter) {
            deliver(e.a, e.b, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*e.b.get()); });
            deliver(e.b, e.a, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*e.a.get()); });
        } else {
            deliver(e.a, e.b, "onTriggerExit", [&](Component& c) { c.onTriggerExit(*e.b.get()); });
            deliver(e.b, e.a, "onTriggerExit", [&](Component& c) { c.onTriggerExit(*e.a.get()); });
        }
        return;
    }
    // Each side gets its own copy: a hook may write into it.
    deliver(e.a, e.b, "onCollisionEnter", [&](Component& c) {
        // Collision's normal points from other to self, but the event's points from a to b, so it
        // is negated for a. If a moves at (3, 0) and b rests, a receives (-3, 0) as relative
        // velocity and b receives (3, 0).
        Collision hit{e.b.get(), e.a.get(), e.point, -e.normal, e.velocityB - e.velocityA};
        c.onCollisionEnter(hit);
    });
    deliver(e.b, e.a, "onCollisionEnter", [&](Component& c) {
        Collision hit{e.a.get(), e.b.get(), e.point, e.normal, e.velocityA - e.velocityB};
        c.onCollisionEnter(hit);
    });
}

// ---- pair table: open addressing, linear probing, backward-shift deletion ------------------

size_t ContactTracker::slotOf(uint64_t a, uint64_t b, bool trigger) const {
    uint64_t h = a * 0x9E3779B97F4A7C15ull;
    h ^= b + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= trigger ? 0x5bd1e995ull : 0;
    // Folds high bits into the low ones the mask keeps. The handle indices sit in the upper half
    // of the keys; without this, slots in the initial table would depend only on generations and
    // the trigger flag, and pairs would pile up.
    h ^= h >> 29;
    return static_cast<size_t>(h) & (table_.size() - 1);
}

// Ends at the first unused slot. The table is kept at most half full, so there is always one to
// stop at.
ContactTracker::Entry* ContactTracker::find(uint64_t a, uint64_t b, bool trigger) {
    for (size_t s = slotOf(a, b, trigger);; s = (s + 1) & (table_.size() - 1)) {
        Entry& e = table_[s];
        if (!e.used) return nullptr;
        if (e.keyA == a && e.keyB == b && e.trigger == trigger) return &e;
    }
}

ContactTracker::Entry& ContactTracker::findOrInsert(uint64_t a, uint64_t b, bool trigger) {
    // With 2048 slots, the 1025th pair makes 2050 > 2048 and the table doubles first. The returned
    // reference holds only until the next insert or erase.
    if ((used_ + 1) * 2 > table_.size()) grow();
    for (size_t s = slotOf(a, b, trigger);; s = (s + 1) & (table_.size() - 1)) {
        Entry& e = table_[s];
        if (e.used && e.keyA == a && e.keyB == b && e.trigger == trigger) return e;
        if (!e.used) {
            e = Entry{};
            e.keyA = a;
            e.keyB = b;
            e.trigger = trigger;
            e.used = true;
            ++used_;
            return e;
        }
    }
}

void ContactTracker::erase(uint64_t a, uint64_t b, bool trigger) {
    const size_t mask = table_.size() - 1;
    size_t s = slotOf(a, b, trigger);
    for (;; s = (s + 1) & mask) {
        if (!table_[s].used) return;
        if (table_[s].keyA == a && table_[s].keyB == b && table_[s].trigger == trigger) break;
    }
    table_[s].used = false;
    --used_;
    // Lookups stop at an unused slot, so a bare hole would hide entries that probed past it. With
    // the hole at 5, an entry at 6 whose home is 4 moves back into it, while one whose home is 6
    // stays; each move makes a new hole to fill.
    for (size_t j = (s + 1) & mask; table_[j].used; j = (j + 1) & mask) {
        size_t home = slotOf(table_[j].keyA, table_[j].keyB, table_[j].trigger);
        // The entry at j may move to the hole at s unless its home lies cyclically in (s, j].
        bool homeBetween = s < j ? (home > s && home <= j) : (home > s || home <= j);
        if (homeBetween) continue;
        table_[s] = table_[j];
        table_[j].used = false;
        s = j;
    }
}

void ContactTracker::grow() {
    std::vector<Entry> old(table_.size() * 2);
    old.swap(table_);
    used_ = 0;
    for (const Entry& e : old) {
        if (!e.used) continue;
        Entry& n = findOrInsert(e.keyA, e.keyB, e.trigger);
        // Copies the whole entry, including startCount, batch and touched, so a table that grows
        // in the middle of net() keeps what the batch has noted so far.
        n = e;
    }
}

}  // namespace engine
