#pragma once
// Base of every behaviour attached to an object, with the engine's lifecycle hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class Object;
class Transform;
class World;
class Collider;    // engine/physics
struct Collision;  // engine/physics
struct TypeInfo;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override;

    // Components of every type come from the pool (engine/core/Pool.h).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // A disabled component gets no update calls; its object stays as it is.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered type of this component (nullptr for an unregistered type).
    const TypeInfo* typeInfo() const;

    // Lifecycle hooks, in the frame order of the World.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(Collision& /*collision*/) {}
    virtual void onApplicationQuit() {}
    // Once the content that made it is built, whether its object is active or not (before any
    // awake): room for what it will need when it wakes mid-ride.
    virtual void built() {}

    // Timed sequences, owned by this component: they end with it and when its object is
    // deactivated (disabling the component does not end them). The first part runs inside
    // startSequence, up to the first co_await. On an inactive object nothing starts (log).
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();

    // Delayed calls. By name: an operation registered for this component's type (false and an
    // error in the log when there is none). Delays are in scaled time.
    bool invoke(std::string_view operation, float delaySeconds);
    void invoke(std::function<void()> call, float delaySeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();  // all of them
    bool isInvoking(std::string_view operation) const;

private:
    friend class Object;
    friend class World;
    friend class Scheduler;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awakeDone_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyQueued_ = false;  // World::destroy(Component*) was called
    uint32_t hooks_ = ~0u;        // the lifecycle hooks its type overrides (all when unregistered)
    bool scheduled_ = false;      // it has had a sequence or a delayed call: the scheduler may hold some
    uint32_t hookFlag_ = UINT32_MAX;  // its place in the world's enabled flags (per-frame hooks only)
};

}  // namespace engine
