#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Sequences and delayed calls need the object's world: a component built on its own has none.
bool attached(const Object* o, const char* what) {
    if (o) return true;
    assert(false && "component is not on an object");
    log::error(what, ": the component is not on an object");
    return false;
}
}  // namespace

// The World's destroy paths stop sequences and delayed calls and run the hooks before this.
Component::~Component() = default;

void* Component::operator new(std::size_t bytes) { return pool::allocate(bytes); }
void Component::operator delete(void* block, std::size_t bytes) { pool::release(block, bytes); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!object_ || !awakeDone_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        if (!object_->dying() && !destroyQueued_) world().enableComponent(this);
    } else {
        world().disableComponent(this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

const TypeInfo* Component::typeInfo() const { return Registry::instance().find(*this); }

SequenceHandle Component::startSequence(Sequence sequence) {
    if (!attached(object_, "startSequence")) return {};
    return world().scheduler().start(*this, std::move(sequence));
}
void Component::stopSequence(SequenceHandle handle) {
    if (object_) world().scheduler().stop(handle);
}
void Component::stopAllSequences() {
    if (object_) world().scheduler().stopAll(*this);
}

bool Component::invoke(std::string_view operation, float delaySeconds) {
    if (!attached(object_, "invoke")) return false;
    const TypeInfo* type = typeInfo();
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op || op->arg != ArgKind::None) {
        log::error(type ? type->name : std::string("unregistered component"), " on '", object_->name, "': invoke('",
                   operation, "'): ", op ? "the operation takes an argument" : "no such operation");
        return false;
    }
    // Looked up again when due, by name (no callable: the scheduler calls the operation), so
    // that an invoke made every few frames allocates nothing; the registry keeps the name.
    world().scheduler().invoke(*this, op->name, {}, delaySeconds);
    return true;
}

void Component::invoke(std::function<void()> call, float delaySeconds) {
    if (!call || !attached(object_, "invoke")) return;
    world().scheduler().invoke(*this, {}, std::move(call), delaySeconds);
}

void Component::cancelInvoke(std::string_view operation) {
    if (operation.empty() || !object_) return;  // the anonymous callables are only cancelled all together
    world().scheduler().cancel(*this, operation);
}
void Component::cancelInvoke() {
    if (object_) world().scheduler().cancel(*this, {});
}

bool Component::isInvoking(std::string_view operation) const {
    return object_ && world().scheduler().isInvoking(*this, operation);
}

}  // namespace engine
