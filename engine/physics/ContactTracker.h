#pragma once
// Internal to engine/physics: turns Box2D's per-shape begin and end calls into
// enters and exits per pair of colliders, and hands them to the components.
//
// Box2D reports each touching pair of shapes; one pair of colliders may touch through many (a
// wheel on two edges of a chain, a capsule's three parts). A table counts the touching shapes of
// each collider pair; the events of one step are netted against it, so that an enter comes when
// the first shape pair of a collider pair begins and an exit when the last one ends, and a shape
// pair that ends while another begins in the same step sends nothing.
//
// Ends that Box2D reports outside a step because contacts are rebuilt (a body type change, new
// shapes for the same collider) are held back and netted with the next step, so a plank turned
// dynamic under the bike does not send a new enter. Ends because a collider goes away are
// dispatched at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2Contact;
class b2ContactListener;

namespace engine {

class Collider;
class Object;

class ContactTracker {
public:
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    b2ContactListener* listener();  // to hand to the b2World
    void record(b2Contact* contact, int delta);  // +1 begin, -1 end

    // While set, reported ends are held back for the next step.
    bool holdEnds = false;

    // Nets and dispatches everything waiting, held-back ends first: after a step, and when a
    // collider goes away (its exits must name it while it is still there). Called again from a
    // hook while dispatching, it leaves the new events to the running dispatch.
    void process();
    void clear();  // the world is going away: forget everything, send nothing

private:
    struct Event {
        Ref<Collider> a, b;  // a's key is the smaller
        uint64_t keyA = 0, keyB = 0;
        int delta = 0;
        bool trigger = false;
        Vec2 point, normal, velocityA, velocityB;  // begins of solid pairs; normal from a to b
    };
    struct Entry {
        uint64_t keyA = 0, keyB = 0;
        int count = 0, startCount = 0;
        int touched = -1;  // index in touched_ during the batch
        uint32_t batch = 0;
        bool trigger = false, used = false;
    };
    struct Touched {
        uint64_t keyA, keyB;
        bool trigger;
        int firstEvent;  // the batch's first event of the pair
        int firstBegin;  // its first begin, -1 if none
    };
    struct Outcome {
        int event;  // the event that carries the colliders and the contact data
        bool enter;
    };

    void run();
    void net();
    void dispatch(const Outcome& outcome);
    Entry* find(uint64_t a, uint64_t b, bool trigger);
    Entry& findOrInsert(uint64_t a, uint64_t b, bool trigger);
    void erase(uint64_t a, uint64_t b, bool trigger);
    size_t slotOf(uint64_t a, uint64_t b, bool trigger) const;
    void grow();

    class Listener;
    std::unique_ptr<Listener> listener_;
    std::vector<Event> incoming_, held_, working_;
    std::vector<Touched> touched_;
    std::vector<Outcome> outcomes_;
    std::vector<Entry> table_;
    size_t used_ = 0;
    uint32_t batch_ = 0;
    bool running_ = false;
    bool mergeHeld_ = false;
};

}  // namespace engine
