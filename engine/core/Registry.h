#pragma once
// Reflection: component types register under their class name with their fields and operations.
// Content files set fields by name, buttons and level events call operations by name, and
// invoke(name, delay) finds its target here.
//
//   class WoodMove : public Component { public: float y = 0; bool notWait = false; void moveW(); void setVT(float); };
//   MOTOFLIP_COMPONENT(WoodMove, FIELD(y), FIELD(notWait), OPERATION(moveW), OPERATION(setVT));
//
// The macro defines the type's binding, bind_WoodMove(Registry&); each library registers its types
// from one explicit list (engine/EngineTypes.cpp, game/GameTypes.cpp), so nothing depends on static
// initialisers or on which object files the linker keeps.
//
// Field types: int, float, bool, std::string, Vec2, Vec3, Color, enums (FIELD_ENUM), Ref<Object>,
// Ref<AnyComponent>, PrefabRef, Binding, and std::vector of any of these.
// PROPERTY(name, getter, setter) registers a field reached through member functions.
// Operations take nothing, or one std::string, int or float.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/ValueArena.h"

namespace engine {

class Component;
class Object;

// A value handed to an operation: nothing, a string, an int or a float.
using OpArg = std::variant<std::monostate, std::string, int, float>;

// Resolves the ids of one content file while it loads.
struct LoadContext {
    std::string file;                                    // for error messages
    std::function<Object*(const std::string&)> findId;   // nullptr when the id is unknown
};

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, Prefab, Binding, Array };

// A field's value read from content once, to be given to many components (prepared templates).
struct FieldValue {
    virtual ~FieldValue() = default;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isReference = false;  // set after the tree exists (second pass of the loader)
    // A value this field refuses makes its object unusable (a number the physics cannot take):
    // content that gives one leaves the object out.
    bool refusesObject = false;
    // Sets from JSON; false with a message in `error` when the value does not fit.
    std::function<bool(Component&, const nlohmann::json&, const LoadContext&, std::string& error)> set;
    std::function<nlohmann::json(const Component&)> get;
    // Fields that are not references: `prepare` reads the JSON once into the arena (nullptr with a
    // message in `error` when it does not fit) and `apply` sets what it read, as `set` would have;
    // false when a checked setter refused it (refusesObject; the setter has logged why).
    std::function<const FieldValue*(const nlohmann::json&, std::string& error, ValueArena& arena)> prepare;
    std::function<bool(Component&, const FieldValue&)> apply;
};

enum class ArgKind { None, String, Int, Float };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// Lifecycle hooks a type overrides (TypeInfo::hooks).
enum : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookStart = 1u << 3,
    HookApplicationQuit = 1u << 4,
    HookBuilt = 1u << 5,
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;  // Hook* bits: which lifecycle hooks the type overrides
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

class Registry {
public:
    static Registry& instance();
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* find(const Component& c) const;

    // None of these throws. Failures (unknown type, field or operation; a value that does not
    // fit) return false with the reason in `error`.
    bool setField(Component& c, std::string_view field, const nlohmann::json& value, std::string* error = nullptr,
                  const LoadContext* context = nullptr) const;
    bool getField(const Component& c, std::string_view field, nlohmann::json& out) const;
    // An argument of another kind than the operation takes is converted when it can be
    // (int <-> float, number text); otherwise the call fails.
    bool call(Component& c, std::string_view operation, const OpArg& arg = {}, std::string* error = nullptr) const;
    // The first component on `object` whose type has this operation.
    bool callOnObject(Object& object, std::string_view operation, const OpArg& arg = {}, std::string* error = nullptr) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// A reference to a prefab by resource path ("Bike/Bike3" is assets/Bike/Bike3.json).
struct PrefabRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const PrefabRef&) const = default;
};

// A target object's operation with an optional argument: what a button or a level event calls.
// In content: {"target": "<id>", "op": "btGasDown"} with optional "component": "<Type>" and "arg".
struct Binding {
    Ref<Object> target;
    std::string component;  // empty: the first component of the target that has the operation
    std::string operation;
    OpArg arg;
    bool invoke() const;  // false (and a log line) when the target is gone or has no such operation
};

namespace reflect {
// Field adapters, specialised per type in Registry.cpp / RegistryFields.h.
template <class T> struct FieldTraits;
}  // namespace reflect

}  // namespace engine

#include "engine/core/RegistryDetail.h"
