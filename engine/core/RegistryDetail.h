/*
 * Turns member pointers into type-erased functions that set, get and call a component through JSON
 * and OpArg. The entries given to the macro are generic lambdas: registerType runs them in turn on
 * one Builder, then hands the finished TypeInfo to the registry. A value reaches a component
 * either straight from JSON (set, through readValue) or by way of the arena (prepare once, then
 * apply per component), and the field's C++ type settles at compile time whether the second way
 * exists. The functions cast Component& to the registered type unchecked, so callers must pair a
 * component with the TypeInfo of its own type.
 */
#pragma once
// Templates behind MOTOFLIP_COMPONENT. Included by Registry.h only.
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SpareBuffers.h"

namespace engine::reflect {

using nlohmann::json;

// Target exists only in the specialisation for Ref, so code may name it only in a branch already
// guarded by value; Elem below works the same way for vectors.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };

// The number, vector and colour readers only answer true or false and readValue words the error.
// resolveObject and readBinding must fill the error themselves, as readValue passes their failure
// on unchanged.
bool readNumber(const json& j, double& out);
bool readVec2(const json& j, Vec2& out);
bool readVec3(const json& j, Vec3& out);
bool readColor(const json& j, Color& out);   // "#RRGGBB", "#RRGGBBAA", [r,g,b(,a)] in 0..1
json writeColor(const Color& c);
bool readOpArg(const json& j, OpArg& out);
json writeOpArg(const OpArg& a);
Object* resolveObject(const json& j, const LoadContext* ctx, std::string& error);  // id text or null
bool readBinding(const json& j, const LoadContext* ctx, Binding& out, std::string& error);
json writeObjectRef(const Object* o);

// Reads one value of type T from JSON. References need the load context.
template <class T>
bool readValue(const json& j, T& out, const LoadContext* ctx, std::string& error) {
    // Must come before the integral branch, because bool is an integral type too. Whole numbers
    // are taken as flags: 0 gives false and 2 gives true, while 1.0 is refused because JSON holds
    // it as a floating-point number.
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) { out = j.get<bool>(); return true; }
        if (j.is_number_integer()) { out = j.get<long long>() != 0; return true; }
        error = "expected a boolean"; return false;
    } else if constexpr (std::is_integral_v<T>) {
        // Integers pass through double, so 3.0 is taken as 3 and 3.5 is refused. The range test
        // must precede the cast, since converting an out-of-range double to an integer type is
        // undefined behaviour; 300 for an 8-bit unsigned field is stopped by it.
        double d;
        if (!readNumber(j, d) || d != std::trunc(d)) { error = "expected an integer"; return false; }
        if (d < static_cast<double>(std::numeric_limits<T>::lowest()) || d > static_cast<double>(std::numeric_limits<T>::max())) {
            error = "the integer is out of range";
            return false;
        }
        out = static_cast<T>(d); return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d;
        if (!readNumber(j, d)) { error = "expected a number"; return false; }
        // Refuses what would overflow the narrower type: 1e39 is a valid double but lies above the
        // float maximum of about 3.4e38.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) { error = "the number is out of range"; return false; }
        out = static_cast<T>(d); return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) { error = "expected a string"; return false; }
        out = j.get<std::string>(); return true;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        if (!readVec2(j, out)) { error = "expected [x, y]"; return false; }
        return true;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (!readVec3(j, out)) { error = "expected [x, y, z]"; return false; }
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        if (!readColor(j, out)) { error = "expected a colour \"#RRGGBB\" or [r, g, b, a]"; return false; }
        return true;
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
        if (j.is_null()) { out = {}; return true; }
        if (!j.is_string()) { error = "expected a prefab path"; return false; }
        out.path = j.get<std::string>(); return true;
    } else if constexpr (std::is_same_v<T, Binding>) {
        return readBinding(j, ctx, out, error);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // null is a valid value meaning no target, so it clears the reference and succeeds; an id
        // that resolves to nothing is an error.
        if (j.is_null()) { out.reset(); return true; }
        Object* o = resolveObject(j, ctx, error);
        if (!o) return false;
        if constexpr (std::is_same_v<Target, Object>) {
            out = Ref<Object>(o);
        } else {
            Target* c = o->getComponent<Target>();
            if (!c) { error = "object '" + o->name + "' has no component of the referenced type"; return false; }
            out = Ref<Target>(c);
        }
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) { error = "expected an array"; return false; }
        // Elements gather in a local list and reach `out` only when all have been read, so a bad
        // element leaves the caller's vector as it was.
        T result;
        for (size_t i = 0; i < j.size(); ++i) {
            typename IsVector<T>::Elem e{};
            // Each level of nesting puts its index in front: a bad second element in the first
            // inner list gives "[0]: [1]: expected a number".
            if (!readValue(j[i], e, ctx, error)) {
                // Appended piece by piece: g++ 12 misreports "[" + to_string(i) + ... under -Wrestrict.
                std::string where("[");
                where += std::to_string(i);
                where += "]: ";
                where += error;
                error = std::move(where);
                return false;
            }
            result.push_back(std::move(e));
        }
        out = std::move(result);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

// An empty PrefabRef or component Ref is written as null, which readValue takes back as empty.
template <class T>
json writeValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) return json(v);
    else if constexpr (std::is_same_v<T, Vec2>) return json::array({v.x, v.y});
    else if constexpr (std::is_same_v<T, Vec3>) return json::array({v.x, v.y, v.z});
    else if constexpr (std::is_same_v<T, Color>) return writeColor(v);
    else if constexpr (std::is_same_v<T, PrefabRef>) return v.path.empty() ? json(nullptr) : json(v.path);
    else if constexpr (std::is_same_v<T, Binding>) {
        json o = {{"target", writeObjectRef(v.target.get())}, {"op", v.operation}};
        if (!v.component.empty()) o["component"] = v.component;
        if (!std::holds_alternative<std::monostate>(v.arg)) o["arg"] = writeOpArg(v.arg);
        return o;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // A component Ref is written as its owning object; the component's type comes from the
        // field itself when the value is read back.
        if constexpr (std::is_same_v<Target, Object>) return writeObjectRef(v.get());
        else return v ? writeObjectRef(&v->object()) : json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        json a = json::array();
        for (const auto& e : v) a.push_back(writeValue(e));
        return a;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

// bool is tested before the integral types, which include it. Enum fields get their kind from
// enumField instead, and a vector reports Array whatever its elements are.
template <class T> constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<T>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<T>) return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<T, PrefabRef>) return FieldKind::Prefab;
    else if constexpr (std::is_same_v<T, Binding>) return FieldKind::Binding;
    else if constexpr (IsRef<T>::value) return std::is_same_v<typename IsRef<T>::Target, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    else if constexpr (IsVector<T>::value) return FieldKind::Array;
    else return FieldKind::Int;
}
// Looks through vectors, however nested, so a vector of Ref counts as a reference; a Binding
// counts because of its target. Such fields wait for the loader's second pass and get no prepare
// or apply, as their ids can be resolved only with the LoadContext of one file.
template <class T> constexpr bool holdsReference() {
    if constexpr (IsRef<T>::value || std::is_same_v<T, Binding>) return true;
    else if constexpr (IsVector<T>::value) return holdsReference<typename IsVector<T>::Elem>();
    else return false;
}

template <class T>
struct Prepared : FieldValue {
    explicit Prepared(T v) : value(std::move(v)) {}
    T value;
};

// A list of plain values (an outline's points) keeps its elements in the arena too, right by
// the values before and after it, rather than in a heap block of its own.
template <class T> constexpr bool isPlainList() {
    // vector<bool> is left out since it packs its elements and has no plain array to copy from.
    // Strings fail the trivially copyable test and stay in Prepared, and the last test keeps out
    // vectors with another allocator.
    if constexpr (IsVector<T>::value)
        return std::is_trivially_copyable_v<typename IsVector<T>::Elem> && !std::is_same_v<typename IsVector<T>::Elem, bool> &&
               std::is_same_v<T, std::vector<typename IsVector<T>::Elem>>;
    else
        return false;
}
template <class E>
struct PreparedList : FieldValue {
    // Does not own its elements: data points into the arena, so the list is valid only as long as
    // the arena's memory is.
    PreparedList(const E* d, size_t n) : data(d), size(n) {}
    const E* data;
    size_t size;
};

// prepare() for a field of type T: the value read the way set() reads it.
template <class T>
const FieldValue* prepareValue(const json& j, std::string& error, ValueArena& arena) {
    T value{};
    // An empty context is enough here: readValue uses it only for references and bindings, and
    // Builder gives such fields no prepare.
    static const LoadContext none;
    if (!readValue(j, value, &none, error)) return nullptr;
    if constexpr (isPlainList<T>()) {
        using E = typename IsVector<T>::Elem;
        return arena.make<PreparedList<E>>(arena.copyOf(value.data(), value.size()), value.size());
    } else {
        return arena.make<Prepared<T>>(std::move(value));
    }
}

// The value prepareValue<T> made, as a T.
template <class T>
T preparedCopy(const FieldValue& v) {
    // Must branch on isPlainList exactly as prepareValue does. The static_cast is unchecked, so
    // the wrong branch would read a PreparedList as a Prepared.
    if constexpr (isPlainList<T>()) {
        const auto& list = static_cast<const PreparedList<typename IsVector<T>::Elem>&>(v);
        return T(list.data, list.data + list.size);
    } else {
        return static_cast<const Prepared<T>&>(v).value;
    }
}
template <class T>
void assignPrepared(T& to, const FieldValue& v) {
    if constexpr (isPlainList<T>()) {
        const auto& list = static_cast<const PreparedList<typename IsVector<T>::Elem>&>(v);
        // assign allocates only when the capacity of `to` is below list.size, so the spare buffer
        // is sought before it.
        SpareBuffers<typename IsVector<T>::Elem>::local().make(to, list.size);
        to.assign(list.data, list.data + list.size);
    } else {
        to = static_cast<const Prepared<T>&>(v).value;
    }
}

// Collects the TypeInfo of C. The macro lambdas call its methods and reach C through Self. The
// stored functions capture member pointers and names by value, not the Builder, so they can
// outlive it.
template <class C>
struct Builder {
    using Self = C;
    TypeInfo info;

    // B may be a base class of C: fields and operations declared there register on C too.
    template <class T, class B>
    void field(const char* name, T B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = name;
        f.kind = kindOf<T>();
        f.isReference = holdsReference<T>();
        f.set = [member](Component& c, const json& j, const LoadContext& ctx, std::string& err) {
            // Reads into a temporary so that a value that does not fit leaves the component's
            // member untouched.
            T value{};
            if (!readValue(j, value, &ctx, err)) return false;
            static_cast<C&>(c).*member = std::move(value);
            return true;
        };
        f.get = [member](const Component& c) { return writeValue(static_cast<const C&>(c).*member); };
        // For reference fields prepare and apply stay empty std::functions, which throw when
        // called, so a caller must check before using them.
        if constexpr (!holdsReference<T>()) {
            f.prepare = &prepareValue<T>;
            f.apply = [member](Component& c, const FieldValue& v) {
                assignPrepared(static_cast<C&>(c).*member, v);
                return true;
            };
        }
        info.fields.push_back(std::move(f));
    }

    // The names must stand in the order of the enumerators, which must count up from 0, because a
    // name's index is cast straight to E. With the names "Off" and "On", both "On" and 1 give 1,
    // while 2, -1 and "on" are refused with the list of names as the message.
    template <class E, class B>
    void enumField(const char* name, E B::*member, std::vector<std::string> names) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = name;
        f.kind = FieldKind::Enum;
        // The index of the named value (or of a number in range), or -1 with the message.
        auto read = [names](const json& j, std::string& err) -> long long {
            if (j.is_string()) {
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == j.get_ref<const std::string&>()) return static_cast<long long>(i);
            } else if (j.is_number_integer()) {
                long long i = j.get<long long>();
                if (i >= 0 && i < static_cast<long long>(names.size())) return i;
            }
            err = "expected one of:";
            for (auto& n : names) err += " " + n;
            return -1;
        };
        f.set = [member, read](Component& c, const json& j, const LoadContext&, std::string& err) {
            const long long i = read(j, err);
            if (i < 0) return false;
            static_cast<C&>(c).*member = static_cast<E>(i);
            return true;
        };
        f.get = [member, names](const Component& c) {
            size_t i = static_cast<size_t>(static_cast<const C&>(c).*member);
            return i < names.size() ? json(names[i]) : json(static_cast<long long>(i));
        };
        f.prepare = [read](const json& j, std::string& err, ValueArena& arena) -> const FieldValue* {
            const long long i = read(j, err);
            if (i < 0) return nullptr;
            return arena.make<Prepared<E>>(static_cast<E>(i));
        };
        f.apply = [member](Component& c, const FieldValue& v) {
            static_cast<C&>(c).*member = static_cast<const Prepared<E>&>(v).value;
            return true;
        };
        info.fields.push_back(std::move(f));
    }

    // A setter that answers bool checks its value: false means refused (it has logged why), and
    // content that sets it so leaves the whole object out.
    template <class T, class Getter, class Setter>
    void property(const char* name, Getter getter, Setter setter) {
        // Only a setter returning exactly bool counts as checked; any other return type has its
        // result ignored and the value counts as accepted.
        constexpr bool checked = std::is_same_v<std::invoke_result_t<Setter, C&, T&&>, bool>;
        FieldInfo f;
        f.name = name;
        f.kind = kindOf<T>();
        f.isReference = holdsReference<T>();
        f.refusesObject = checked;
        f.set = [setter](Component& c, const json& j, const LoadContext& ctx, std::string& err) {
            T value{};
            if (!readValue(j, value, &ctx, err)) return false;
            if constexpr (checked) {
                if (!(static_cast<C&>(c).*setter)(std::move(value))) {
                    err = "the value is refused";
                    return false;
                }
            } else {
                (static_cast<C&>(c).*setter)(std::move(value));
            }
            return true;
        };
        // T is given explicitly, so a getter may return a reference or a convertible type. It must
        // be a const member function, as it is called on a const object.
        f.get = [getter](const Component& c) { return writeValue<T>((static_cast<const C&>(c).*getter)()); };
        if constexpr (!holdsReference<T>()) {
            f.prepare = &prepareValue<T>;
            f.apply = [setter](Component& c, const FieldValue& v) {
                // The prepared value may serve further components, so the setter is handed a copy
                // it can move from.
                T value = preparedCopy<T>(v);
                if constexpr (checked) {
                    return (static_cast<C&>(c).*setter)(std::move(value));
                } else {
                    (static_cast<C&>(c).*setter)(std::move(value));
                    return true;
                }
            };
        }
        info.fields.push_back(std::move(f));
    }

    // Overload resolution on the member function's signature picks the ArgKind, so changing a
    // parameter's type also changes which argument the operation takes.
    template <class B>
    void operation(const char* name, void (B::*fn)()) {
        info.operations.push_back({name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); }});
    }
    // std::get throws if the OpArg holds another alternative, even an int where a float is wanted,
    // so the argument must already have been converted to the declared kind, as Registry::call
    // does for its callers.
    template <class B>
    void operation(const char* name, void (B::*fn)(int)) {
        info.operations.push_back({name, ArgKind::Int, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<int>(a)); }});
    }
    template <class B>
    void operation(const char* name, void (B::*fn)(float)) {
        info.operations.push_back({name, ArgKind::Float, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<float>(a)); }});
    }
    template <class B>
    void operation(const char* name, void (B::*fn)(const std::string&)) {
        info.operations.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); }});
    }
    template <class B>
    void operation(const char* name, void (B::*fn)(std::string)) {
        info.operations.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); }});
    }
};

// Which lifecycle hooks C overrides: the world calls a hook only on the types that have it.
template <class C>
constexpr uint32_t overriddenHooks() {
    // The type of &C::update names the class that declares it, so it equals Component's only when
    // neither C nor a class between them overrides it; a hook overridden in a base of C therefore
    // counts for C too. Overriding update and start gives 1 | 8 = 9. An overload of a hook's name
    // in C would make the expression ambiguous and fail to compile.
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&C::update), decltype(&Component::update)>) hooks |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&C::fixedUpdate), decltype(&Component::fixedUpdate)>) hooks |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&C::lateUpdate), decltype(&Component::lateUpdate)>) hooks |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&C::start), decltype(&Component::start)>) hooks |= HookStart;
    if constexpr (!std::is_same_v<decltype(&C::onApplicationQuit), decltype(&Component::onApplicationQuit)>)
        hooks |= HookApplicationQuit;
    if constexpr (!std::is_same_v<decltype(&C::built), decltype(&Component::built)>) hooks |= HookBuilt;
    return hooks;
}

template <class C, class... Fns>
void registerType(Registry& registry, const char* name, Fns&&... fns) {
    Builder<C> b;
    b.info.name = name;
    b.info.type = typeid(C);
    b.info.hooks = overriddenHooks<C>();
    // Abstract types and those without an accessible default constructor are still registered,
    // with fields and operations, but create is left empty.
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        b.info.create = [] { return std::unique_ptr<Component>(new C()); };
    (fns(b), ...);
    // Must come last: the entries above fill b.info, which is moved away here.
    registry.add(std::move(b.info));
}

}  // namespace engine::reflect

// The one binding of a type: its fields and operations, next to its own code. At namespace scope,
// in the type's own namespace, after the class. It defines bind_<Type>(Registry&), which the
// library's type list (engine/EngineTypes.cpp, game/GameTypes.cpp) calls.
#define MOTOFLIP_COMPONENT(Type, ...)                                                          \
    void bind_##Type(::engine::Registry& registry) {                                           \
        ::engine::reflect::registerType<Type>(registry, #Type __VA_OPT__(, ) __VA_ARGS__);     \
    }                                                                                          \
    static_assert(true, "")

// For types that tests define for themselves: bound and registered when the test binary starts.
#define MOTOFLIP_TEST_COMPONENT(Type, ...)                                                     \
    MOTOFLIP_COMPONENT(Type __VA_OPT__(, ) __VA_ARGS__);                                       \
    [[maybe_unused]] static const bool registered_##Type =                                     \
        (bind_##Type(::engine::Registry::instance()), true)

// The member's spelling becomes its name in content, so renaming the member breaks files that set
// it by the old name. The lambda is generic because the entry does not know its class; it finds it
// through Self.
#define FIELD(member) [](auto& b) { b.field(#member, &std::remove_reference_t<decltype(b)>::Self::member); }
// The texts after the member may differ from the enumerators' C++ names; only their order counts.
#define FIELD_ENUM(member, ...) \
    [](auto& b) { b.enumField(#member, &std::remove_reference_t<decltype(b)>::Self::member, std::vector<std::string>{__VA_ARGS__}); }
// PROPERTY(mass, float, getMass, setMass): a field reached through a getter and a setter.
#define PROPERTY(name, T, getter, setter)                                                      \
    [](auto& b) {                                                                              \
        using S = typename std::remove_reference_t<decltype(b)>::Self;                         \
        b.template property<T>(#name, &S::getter, &S::setter);                                 \
    }
// The function's spelling is the name that content and invoke use. A parameter type that no
// Builder overload takes, such as double, does not compile.
#define OPERATION(fn) [](auto& b) { b.operation(#fn, &std::remove_reference_t<decltype(b)>::Self::fn); }
