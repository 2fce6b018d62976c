#pragma once
// Generational handles: a reference to something destroyed tests false instead of dangling.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace engine {

class Handled;

// Global slot table shared by objects and components. Main thread only.
class HandleTable {
public:
    struct Id { uint32_t index = 0; uint32_t generation = 0; };
    static Id acquire(Handled* target);
    static void release(Id id);  // bumps the generation: every Ref to it tests false from now on
    static Handled* resolve(Id id) {
        if (id.generation == 0 || id.index >= count_) return nullptr;
        const Slot& slot = first_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
private:
    struct Slot { Handled* target = nullptr; uint32_t generation = 1; uint32_t nextFree = 0; };
    static std::vector<Slot>& slots();
    static uint32_t& freeHead();
    // Where slots() keeps its slots now, for resolve() on every Ref access (set on each growth;
    // zero before the first handle, when nothing resolves anyway).
    static inline constinit Slot* first_ = nullptr;
    static inline constinit size_t count_ = 0;
};

// Base of everything a Ref can point to.
class Handled {
public:
    Handled() : id_(HandleTable::acquire(this)) {}
    virtual ~Handled() { HandleTable::release(id_); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    HandleTable::Id handleId() const { return id_; }
private:
    HandleTable::Id id_;
};

// What a dereference of a dead Ref raises (after a log line naming the type).
struct DeadRefError : std::logic_error {
    using std::logic_error::logic_error;
};
[[noreturn]] void deadRefAccess(const char* typeName);

// Weak, generation-checked reference. False when never set or when the target was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { if (target) id_ = static_cast<const Handled*>(target)->handleId(); }
    template <class U> Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> : Ref(other.get()) {}

    T* get() const {
        Handled* h = HandleTable::resolve(id_);
        return h ? static_cast<T*>(h) : nullptr;
    }
    // A dead Ref is never dereferenced: the access is logged and refused with a DeadRefError,
    // which the hook, handler or delayed call that made it reports and survives. Code that may
    // meet a dead Ref tests it (or uses get()) first.
    T* operator->() const {
        T* p = get();
        if (!p) deadRefAccess(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Needs no complete T, so a header can test a Ref to a type it only declares.
    explicit operator bool() const { return HandleTable::resolve(id_) != nullptr; }
    bool operator==(const Ref& o) const { return id_.index == o.id_.index && id_.generation == o.id_.generation; }
    void reset() { id_ = {}; }
    // Down-cast with a type check: an empty Ref when the target is not a U.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }
private:
    HandleTable::Id id_;
};

}  // namespace engine
