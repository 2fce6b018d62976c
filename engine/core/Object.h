#pragma once
// A thing in the scene: name, tag, layer, active flag, transform, components, children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Pool.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
struct TypeInfo;

using ObjectList = std::vector<Object*, PoolAllocator<Object*>>;
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class Object : public Handled {
public:
    ~Object() override;

    // Objects come from the pool (engine/core/Pool.h).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; others are refused with an error in the log

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    // Activation. Deactivating runs onDisable (and stops sequences and delayed calls) on every
    // component below; activating runs awake (first time) and onEnable: every awake of the
    // subtree first, then every onEnable. A component added to a live object wakes at once.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    bool isDestroyed() const { return destroyPending_; }  // destroy() was called; gone at frame end
    bool isPersistent() const;                            // under a dontDestroyOnLoad root
    bool dying() const;  // this object or one above it is to be destroyed at the end of the frame

    // Hierarchy.
    Object* parent() const { return parent_; }
    const ObjectList& children() const { return childView_; }
    void setParent(Object* parent, bool keepWorldPosition = true);
    // Bumped by every setParent that changes a parent, in any world: lets physics notice that
    // what carries a body may have changed without walking the hierarchy every step.
    static uint64_t hierarchyVersion();
    Object* root();
    // Direct child by name, or a path of names "a/b/c" below this object.
    Object* find(std::string_view pathOrName) const;
    // First object with this name anywhere below (depth first).
    Object* findDeep(std::string_view name) const;

    // Components.
    template <class T, class... A> T* addComponent(A&&... args);
    Component* addComponent(std::string_view typeName);  // by registered name; nullptr + log on failure
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The same into `out` (cleared first), which keeps its room from one call to the next.
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    Component* getComponent(std::string_view typeName) const;
    const ComponentList& components() const { return components_; }

    bool compareTag(std::string_view t) const { return tag == t; }

private:
    friend class World;
    friend class Template;
    Object(World& world, std::string name);
    // `type` is the component's registered type when the caller knows it (nullptr: looked up).
    Component* attach(std::unique_ptr<Component> c, const TypeInfo* type = nullptr);
    // Takes this object out of its parent's (or the world's root) list, keeping it alive.
    std::unique_ptr<Object> detachFromOwner();
    void collectSubtree(std::vector<Object*>& out, bool activeOnly);
    // onDisable and the end of sequences and delayed calls on these objects' components.
    void quieten(const std::vector<Object*>& objects);
    void collectChildrenComponents(std::vector<Component*>& out, bool includeInactive) const;

    World& world_;
    Transform transform_{*this};
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    bool awakeDone_ = false;
    bool persistentRoot_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>, PoolAllocator<std::unique_ptr<Object>>> children_;  // owned
    ObjectList childView_;
    ComponentList components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

// The component as a T, or nullptr. For a final T its exact type decides, which costs far less
// than a cast through the hierarchy: scenery asks this of thousands of components.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T, class... A>
T* Object::addComponent(A&&... args) {
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(args)...)));
}
template <class T>
T* Object::getComponent() const {
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}
template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}
template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Object* child : childView_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    getComponentsInChildren(out, includeInactive);
    return out;
}
template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    thread_local std::vector<Component*> all;  // filled and read here only: no call out in between
    all.clear();
    collectChildrenComponents(all, includeInactive);
    out.clear();
    for (auto* c : all)
        if (auto* t = componentAs<T>(c)) out.push_back(t);
}
template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
