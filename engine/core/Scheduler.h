#pragma once
// Runs the timed sequences and delayed calls of components (frame step 6).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace mf {

class Component;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    SequenceHandle start(Component& owner, Sequence seq);
    void stop(SequenceHandle h);
    void stopAll(const Component& owner);

    void invoke(Component& owner, std::string name, std::function<void()> call, float delay);
    void cancel(const Component& owner, std::string_view name);  // empty name: all of the owner's
    bool isInvoking(const Component& owner, std::string_view name) const;

    // Resumes sequences whose waits are over and runs due delayed calls, in the order they were due.
    void run();
    size_t sequenceCount() const { return sequences_.size(); }

private:
    struct Running { uint64_t id; Ref<Component> owner; Sequence::Handle handle; };
    struct Delayed { uint64_t id; Ref<Component> owner; std::string name; std::function<void()> call; double due; };
    World& world_;
    std::vector<Running> sequences_;
    std::vector<Delayed> delayed_;
    uint64_t nextId_ = 1;
};

}  // namespace mf
