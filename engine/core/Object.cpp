/*
 * Keeps the object tree. An object is owned by its parent or by the world's list of roots, and a
 * parallel list of plain pointers serves for walking. Each object has its own active flag, but it
 * counts as active only when every ancestor is too, so setActive and setParent compare that answer
 * before and after a change. A branch that becomes active is handed to the world; one that goes
 * inactive is collected and quietened.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Only setParent raises this; creating and destroying objects leave it as it was.
uint64_t gHierarchyVersion = 1;
}  // namespace

uint64_t Object::hierarchyVersion() { return gHierarchyVersion; }

void* Object::operator new(std::size_t bytes) { return pool::allocate(bytes); }
void Object::operator delete(void* block, std::size_t bytes) { pool::release(block, bytes); }

Object::Object(World& world, std::string n) : name(std::move(n)), world_(world) { transform_.touch(); }

// Hooks have run by now (World::destroyNow); this only frees. Children go first so that a
// component's destructor still finds its own object whole.
Object::~Object() {
    while (!children_.empty()) {
        // Taken out of both lists before it is destroyed, so nothing run by its destructor finds
        // it among the children.
        std::unique_ptr<Object> child = std::move(children_.back());
        children_.pop_back();
        childView_.pop_back();
        child.reset();
    }
    while (!components_.empty()) {
        std::unique_ptr<Component> c = std::move(components_.back());
        components_.pop_back();
        c.reset();
    }
}

void Object::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("object '", name, "': layer ", layer, " is outside 0..31; kept ", layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // What keeps still is left alone until it moves: a new layer is news to it too.
    if (transform_.watchedAtOrBelow()) world_.reportMove(*this);
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active == active_) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both answers are false: the flag is stored and nothing else
    // happens.
    if (wasActive == nowActive) return;
    if (nowActive) {
        world_.onObjectActivated(this);
        return;
    }
    // Everything below that was active goes quiet. Collected with our flag still up, hooks run
    // with it down (as a hook would expect).
    active_ = true;
    ScratchLists<Object*>::Lease below(world_.objectLists_);
    collectSubtree(*below, true);
    active_ = false;
    quieten(*below);
}

// Components are reached by index and the size is read anew each turn, since a hook may add one
// and move the storage. Disabling comes before the scheduler calls, so that these also meet work a
// hook has just scheduled.
void Object::quieten(const std::vector<Object*>& objects) {
    for (Object* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            world_.disableComponent(c);
            world_.scheduler().stopAll(*c);
            world_.scheduler().cancel(*c, {});
        }
}

// A pending destruction anywhere above counts, even when this object's own flag is down.
bool Object::dying() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->destroyPending_) return true;
    return false;
}

// Only the root's flag matters, so an object moved below another root takes that root's answer.
bool Object::isPersistent() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistentRoot_;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Ownership passes to the caller, who must store it or the object is destroyed. parent_ is left
// unchanged, and setParent still needs it to walk the old ancestors.
std::unique_ptr<Object> Object::detachFromOwner() {
    auto& owned = parent_ ? parent_->children_ : world_.rootsOwned_;
    auto& view = parent_ ? parent_->childView_ : world_.rootView_;
    auto it = std::find_if(owned.begin(), owned.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != owned.end());
    if (it == owned.end()) return nullptr;
    std::unique_ptr<Object> self = std::move(*it);
    owned.erase(it);
    view.erase(std::find(view.begin(), view.end(), this));
    return self;
}

void Object::setParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    if (parent && &parent->world_ != &world_) {
        log::error("object '", name, "': cannot be parented to '", parent->name, "' of another world");
        return;
    }
    // The walk begins at the new parent itself, so an object cannot become its own parent either.
    for (Object* p = parent; p; p = p->parent_) {
        if (p == this) {
            log::error("object '", name, "': cannot be parented below itself ('", parent->name, "')");
            return;
        }
    }
    // Read before the move, while they still follow from the old parents.
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotation();
    Vec2 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    transform_.touch();  // the parents it leaves see a change below them
    std::unique_ptr<Object> self = detachFromOwner();
    if (!self) return;
    ++gHierarchyVersion;
    // Watches still held below this object move with it to the new parents.
    const uint32_t watched = transform_.watched_;
    // Ancestors' counts include this object's, so the amount moves from one chain to the other:
    // with 2 here, an old parent at 5 drops to 3 and a new one at 1 rises to 3. The min keeps the
    // unsigned count from wrapping.
    for (Object* p = parent_; p && watched; p = p->parent_) p->transform_.watched_ -= std::min(watched, p->transform_.watched_);
    for (Object* p = parent; p && watched; p = p->parent_) p->transform_.watched_ += watched;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent->childView_.push_back(this);
    } else {
        world_.rootsOwned_.push_back(std::move(self));
        world_.rootView_.push_back(this);
    }

    if (keepWorldPosition) {
        Vec2 ps = parent ? parent->transform_.lossyScale() : Vec2{1, 1};
        // A world scale of 3 under a parent scale of 2 becomes a local 1.5. Where the parent's
        // scale is 0 there is nothing to divide by, and the local value stays.
        transform_.localScale_ = {ps.x != 0 ? worldScale.x / ps.x : transform_.localScale_.x,
                                  ps.y != 0 ? worldScale.y / ps.y : transform_.localScale_.y};
        transform_.setRotation(worldRot);
        transform_.setPosition(worldPos);
    }
    transform_.touch();

    bool nowActive = activeInHierarchy();
    // Having been active means our own flag is up, so the collection does not stop at this object;
    // the inactive one is among the new parents.
    if (wasActive && !nowActive) {
        std::vector<Object*> below;
        collectSubtree(below, true);
        quieten(below);
    } else if (!wasActive && nowActive) {
        world_.onObjectActivated(this);
    }
}

// Parents come before their children. With activeOnly an inactive object cuts off its whole
// branch, but the ancestors above the start are not looked at.
void Object::collectSubtree(std::vector<Object*>& out, bool activeOnly) {
    if (activeOnly && !active_) return;
    out.push_back(this);
    for (Object* child : childView_) child->collectSubtree(out, activeOnly);
}

// "Body/Wheel" looks for Body among the direct children, then Wheel among Body's. The first match
// at each step is final: a second Body is not tried if the first has no Wheel. An empty path gives
// nullptr, not this object.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* child : at->childView_)
            if (child->name == part) { next = child; break; }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

// Depth first, so a match deep under the first child wins over a later direct child.
Object* Object::findDeep(std::string_view n) const {
    for (Object* child : childView_) {
        if (child->name == n) return child;
        if (Object* found = child->findDeep(n)) return found;
    }
    return nullptr;
}

// The component knows its object and is in the list before the world is told of it, so anything
// run by the registration finds both in place.
Component* Object::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    if (!c) return nullptr;
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_.registerComponent(raw, type);
    return raw;
}

Component* Object::addComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::instance().find(typeName);
    if (!type) {
        log::error("object '", name, "': unknown component type '", typeName, "'");
        return nullptr;
    }
    if (!type->create) {
        log::error("object '", name, "': component type '", typeName, "' cannot be created by name");
        return nullptr;
    }
    return attach(type->create(), type);
}

// The registered name must match exactly, and the first match wins; a component whose type the
// registry does not know is passed over.
Component* Object::getComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        const TypeInfo* type = Registry::instance().find(*c);
        if (type && type->name == typeName) return c.get();
    }
    return nullptr;
}

// Unlike collectSubtree, this checks the ancestors too: without includeInactive, a start below an
// inactive object adds nothing. Results are appended to what out already holds.
void Object::collectChildrenComponents(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_) out.push_back(c.get());
    for (Object* child : childView_) {
        if (!includeInactive && !child->active_) continue;
        child->collectChildrenComponents(out, includeInactive);
    }
}

}  // namespace engine
