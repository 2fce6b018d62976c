#pragma once
// Runs the timed sequences and delayed calls of components (frame step 6).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world);
    ~Scheduler();

    SequenceHandle start(Component& owner, Sequence seq);
    void stop(SequenceHandle h);
    void stopAll(const Component& owner);

    // Without a callable, the owner's operation called `name` is called (looked up when due);
    // the name is a registered operation's, whose text the registry keeps.
    void invoke(Component& owner, std::string_view name, std::function<void()> call, float delay);
    void cancel(const Component& owner, std::string_view name);  // empty name: all of the owner's
    bool isInvoking(const Component& owner, std::string_view name) const;

    // Resumes sequences whose waits are over and runs due delayed calls, in the order they were due.
    void run();
    size_t sequenceCount() const;
    size_t delayedCount() const;

private:
    struct Running {
        uint64_t id;
        Ref<Component> owner;
        Sequence::Handle handle;  // null once finished or stopped (compacted later)
        bool executing = false;   // inside resume(): stopping only marks it
        bool stopped = false;
    };
    struct Delayed {
        uint64_t id;
        Ref<Component> owner;
        std::string_view name;  // an operation's, in the registry
        std::function<void()> call;
        double due;
        bool cancelled = false;
    };
    // One due item of run(): a delayed call (moved out of delayed_) or a sequence (by index).
    struct Due {
        double overdue;
        uint64_t id;
        size_t sequenceIndex;  // SIZE_MAX for a delayed call
        Delayed call;
    };
    void resume(size_t index);
    void finish(size_t index);
    void compact();
    bool isDue(const SequenceWait& w, double& overdue) const;

    World& world_;
    std::vector<Running> sequences_;
    std::vector<Delayed> delayed_;
    std::vector<Due> batch_;  // reused by run(): no allocation in the steady state
    uint64_t nextId_ = 1;
    int depth_ = 0;  // nesting of run() and of sequences' first parts; compaction waits for 0
};

}  // namespace engine
