/*
 * Keeps the registered component types and lets code reach a component's fields and operations by
 * text name. The lookup maps sit in one static index whose entries point at the TypeInfo objects
 * held by types_, so a type has to be added before its components can be used here. A request goes
 * from the component's runtime type to its TypeInfo, then to the named field or operation, then to
 * that entry's callback; a refused request comes back as false. Binding::invoke sends a stored
 * call down the same path, and the reflect functions turn JSON into the values and bindings it
 * needs.
 */
#include "engine/core/Registry.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Owns nothing: the pointers stay good while types_ grows because each TypeInfo has its own heap
// allocation.
struct Index {
    std::map<std::string, const TypeInfo*, std::less<>> byName;  // looked up by string_view, no copy
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Built on first use, so a registration made during static initialisation finds the maps ready.
Index& index() {
    static Index i;
    return i;
}

void setError(std::string* out, std::string message) {
    if (out) *out = std::move(message);
}

// Strict: the whole text is one finite number.
bool parseNumber(std::string_view text, double& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars does not accept a leading plus, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Stopping short of the end refuses text such as "12px"; the finite test refuses "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Rounds to the nearest int, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The range is
// tested first because the result must fit an int.
bool toInt(double d, int& out) {
    if (!std::isfinite(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(std::lround(d));
    return true;
}

std::string numberText(double d) { return concat(d); }

// The argument in the kind the operation takes, or false.
bool convertArg(const OpArg& in, ArgKind kind, OpArg& out, std::string& error) {
    // An absent argument (monostate) matches none of the get_if tests below, so it is refused by
    // every kind except None.
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;  // an extra argument is ignored
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = std::to_string(*i); return true; }
            if (auto* f = std::get_if<float>(&in)) { out = numberText(*f); return true; }
            error = "the operation takes a string argument";
            return false;
        case ArgKind::Int: {
            double d;
            if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
            int v;
            if (auto* f = std::get_if<float>(&in); f && toInt(*f, v)) { out = v; return true; }
            // Text goes through the same rounding as a float: "2.6" parses to 2.6 and arrives as
            // 3.
            if (auto* s = std::get_if<std::string>(&in); s && parseNumber(*s, d) && toInt(d, v)) { out = v; return true; }
            error = "the operation takes an integer argument";
            return false;
        }
        case ArgKind::Float: {
            double d;
            if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
            if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
            if (auto* s = std::get_if<std::string>(&in); s && parseNumber(*s, d)) { out = static_cast<float>(d); return true; }
            error = "the operation takes a number argument";
            return false;
        }
    }
    error = "unknown argument kind";
    return false;
}

// Stands in when setField gets no context, so setters can take a reference; being static, it
// outlives the call.
const LoadContext& noContext() {
    static const LoadContext empty;
    return empty;
}

}  // namespace

// A linear search in which the first of two equal names wins. The result points into fields and is
// null when nothing matches.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(TypeInfo info) {
    Index& i = index();
    if (i.byName.count(info.name)) {
        log::error("component type '", info.name, "' is registered twice; the first one is kept");
        return;
    }
    // Stored before indexing, because info is moved from here on: the keys and pointers below must
    // come from the stored copy.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    const TypeInfo* t = types_.back().get();
    i.byName.emplace(t->name, t);
    // emplace keeps an existing entry, so a C++ type registered under two names is found by both
    // names, but looking it up from a component gives the first.
    i.byType.emplace(t->type, t);
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto& m = index().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
const TypeInfo* Registry::find(std::type_index type) const {
    auto& m = index().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}
// typeid gives the runtime type and the match is exact: a class derived from a registered one is
// not found unless it is registered itself.
const TypeInfo* Registry::find(const Component& c) const { return find(std::type_index(typeid(c))); }

bool Registry::setField(Component& c, std::string_view field, const nlohmann::json& value, std::string* error,
                        const LoadContext* context) const {
    const TypeInfo* type = find(c);
    if (!type) { setError(error, "the component's type is not registered"); return false; }
    const FieldInfo* f = type->field(field);
    // A field without a setter is reported in the same way as one that does not exist.
    if (!f || !f->set) { setError(error, concat("unknown field '", field, "' on ", type->name)); return false; }
    std::string why;
    try {
        if (f->set(c, value, context ? *context : noContext(), why)) return true;
    } catch (const std::exception& e) {
        why = e.what();
    }
    // A setter can refuse by returning false or by throwing; this general text covers a refusal
    // that left no reason.
    setError(error, why.empty() ? std::string("the value does not fit") : why);
    return false;
}

bool Registry::getField(const Component& c, std::string_view field, nlohmann::json& out) const {
    const TypeInfo* type = find(c);
    const FieldInfo* f = type ? type->field(field) : nullptr;
    if (!f || !f->get) return false;
    try {
        // out is assigned only once the getter has returned, so a throw leaves it as it was.
        out = f->get(c);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Registry::call(Component& c, std::string_view operation, const OpArg& arg, std::string* error) const {
    const TypeInfo* type = find(c);
    if (!type) { setError(error, "the component's type is not registered"); return false; }
    const OperationInfo* op = type->operation(operation);
    if (!op) { setError(error, concat("no operation '", operation, "' on ", type->name)); return false; }
    OpArg converted;
    std::string why;
    // Conversion comes before the call, so the operation does not run on an unsuitable argument
    // and its callback sees the kind it declared: "7" reaches an Int operation as the int 7.
    if (!convertArg(arg, op->arg, converted, why)) { setError(error, concat(type->name, ".", operation, ": ", why)); return false; }
    try {
        op->call(c, converted);
        return true;
    } catch (const std::exception& e) {
        setError(error, concat(type->name, ".", operation, " threw: ", e.what()));
    } catch (...) {
        setError(error, concat(type->name, ".", operation, " threw"));
    }
    return false;
}

bool Registry::callOnObject(Object& object, std::string_view operation, const OpArg& arg, std::string* error) const {
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        const TypeInfo* type = find(c);
        // The first component in list order that has the operation takes the call. Its result is
        // final: if it fails, later components are not tried.
        if (type && type->operation(operation)) return call(c, operation, arg, error);
    }
    setError(error, concat("no component on '", object.name, "' has an operation '", operation, "'"));
    return false;
}

bool Binding::invoke() const {
    Object* o = target.get();
    if (!o) {
        log::error("binding '", operation, "': the target object is gone");
        return false;
    }
    std::string error;
    bool ok;
    // With no component named, any component on the target may answer; otherwise only the named
    // one is asked.
    if (component.empty()) {
        ok = Registry::instance().callOnObject(*o, operation, arg, &error);
    } else {
        Component* c = o->getComponent(component);
        // Set before the && below skips the call, so the single log line at the end has a reason
        // in this case too.
        if (!c) error = concat("'", o->name, "' has no component ", component);
        ok = c && Registry::instance().call(*c, operation, arg, &error);
    }
    if (!ok) log::error("binding '", operation, "' on '", o->name, "': ", error);
    return ok;
}

namespace reflect {

bool readNumber(const json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

namespace {
// On failure out may be partly written, so callers read into a local array and copy it after
// success. Entries beyond the JSON array's length keep the defaults the caller put there.
bool readFloats(const json& j, float* out, size_t minCount, size_t maxCount, size_t& count) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        double d;
        // A finite double can still be too large for a float: 1e39 is refused here.
        if (!readNumber(j[i], d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(d);
    }
    count = j.size();
    return true;
}
}  // namespace

bool readVec2(const json& j, Vec2& out) {
    float v[2];
    size_t n;
    if (!readFloats(j, v, 2, 2, n)) return false;
    out = {v[0], v[1]};
    return true;
}

bool readVec3(const json& j, Vec3& out) {
    float v[3] = {0, 0, 0};
    size_t n;
    // Two numbers are enough: [1, 2] gives (1, 2, 0).
    if (!readFloats(j, v, 2, 3, n)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool readColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Seven characters are "#rrggbb" and nine are "#rrggbbaa".
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        uint32_t value = 0;
        auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
        if (ec != std::errc() || end != s.data() + s.size()) return false;
        if (s.size() == 7) {
            out = Color::hex(value);
        } else {
            // The low byte is alpha: "#ff800080" splits into colour 0xff8000 and alpha 128/255,
            // about 0.5.
            out = Color::hex(value >> 8, (value & 0xff) / 255.0f);
        }
        return true;
    }
    float v[4] = {1, 1, 1, 1};
    size_t n;
    // With three numbers alpha stays at 1.
    if (!readFloats(j, v, 3, 4, n)) return false;
    for (float f : v)
        if (f < 0 || f > 1) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

json writeColor(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

bool readOpArg(const json& j, OpArg& out) {
    if (j.is_null()) { out = std::monostate{}; return true; }
    if (j.is_string()) { out = j.get<std::string>(); return true; }
    // Tested before the float case so that 3 stays an int while 3.0 becomes a float. An integer
    // that does not fit an int, such as 3000000000, is refused.
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    return false;
}

json writeOpArg(const OpArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    // An absent argument is written as null, which readOpArg turns back into an absent argument.
    return nullptr;
}

Object* resolveObject(const json& j, const LoadContext* ctx, std::string& error) {
    if (!j.is_string()) {
        error = "expected an object id (text)";
        return nullptr;
    }
    const std::string& id = j.get_ref<const std::string&>();
    // Ids have meaning only through the context's findId, so without one the reference is refused
    // rather than left empty.
    if (!ctx || !ctx->findId) {
        error = "reference '" + id + "' can only be resolved while loading a content file";
        return nullptr;
    }
    Object* o = ctx->findId(id);
    if (!o) error = "no object with id '" + id + "' in this file";
    return o;
}

bool readBinding(const json& j, const LoadContext* ctx, Binding& out, std::string& error) {
    if (j.is_null()) { out = {}; return true; }
    if (!j.is_object()) { error = "expected a binding {\"target\": id, \"op\": name}"; return false; }
    // Filled in locally and moved to out at the very end, so a refused binding leaves out
    // untouched.
    Binding b;
    auto op = j.find("op");
    if (op == j.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
        error = "binding: \"op\" must name an operation";
        return false;
    }
    b.operation = op->get<std::string>();
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) { error = "binding: \"component\" must be a type name"; return false; }
        b.component = c->get<std::string>();
    }
    if (auto a = j.find("arg"); a != j.end() && !readOpArg(*a, b.arg)) {
        error = "binding: \"arg\" must be a string or a number";
        return false;
    }
    auto t = j.find("target");
    if (t == j.end()) { error = "binding: \"target\" is missing"; return false; }
    // The key is required but its value may be null, which leaves the binding without a target.
    if (!t->is_null()) {
        Object* o = resolveObject(*t, ctx, error);
        if (!o) { error = "binding: " + error; return false; }
        b.target = o;
    }
    // Unknown keys are refused so that a misspelling such as "args" is reported instead of quietly
    // dropping the argument.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "op" && it.key() != "target" && it.key() != "component" && it.key() != "arg") {
            error = "binding: unknown key '" + it.key() + "'";
            return false;
        }
    out = std::move(b);
    return true;
}

// Objects carry no content id; their name is what a reader can recognise.
json writeObjectRef(const Object* o) { return o ? json(o->name) : json(nullptr); }

}  // namespace reflect
}  // namespace engine
