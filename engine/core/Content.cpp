#include "engine/core/Content.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/InputFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/WorldBounds.h"

namespace engine {

using nlohmann::json;

namespace {

using world_bounds::kExtent;
using world_bounds::kMaxRotation;
using world_bounds::kMaxScale;

bool withinMagnitude(float v, float most) { return v >= -most && v <= most; }

constexpr int kMaxDepth = 64;          // nesting of children and prefab instances
// JSON nesting of a file: room for kMaxDepth objects (two levels each) and their fields, so that
// a tree too deep is cut at kMaxDepth objects, not refused whole.
constexpr int kMaxJsonDepth = 4 * kMaxDepth + 16;
constexpr size_t kMaxPathLength = 200;

std::string initialRoot() {
    if (const char* env = std::getenv("MOTOFLIP_ASSETS"); env && *env) return env;
#ifdef MOTOFLIP_SOURCE_ASSETS
    return MOTOFLIP_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string& rootStorage() {
    static std::string root = initialRoot();
    return root;
}

bool allowedChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '/' || c == '-';
}

// Relative, made of plain names: no way out of the asset folder.
bool safeResourcePath(std::string_view p) {
    if (p.empty() || p.size() > kMaxPathLength || p.front() == '/' || p.find("..") != std::string_view::npos) return false;
    if (!std::all_of(p.begin(), p.end(), allowedChar)) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view seg = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string withJson(std::string_view p) {
    std::string s(p);
    if (s.size() < 5 || s.compare(s.size() - 5, 5, ".json") != 0) s += ".json";
    return s;
}

// The file's text, or false with the reason logged under `label`.
bool readText(const std::string& path, const std::string& label, std::string& out) {
    std::string why;
    if (readInputFile(path, out, why)) return true;
    log::error(label, ": cannot read the file (", path, "): ", why);
    return false;
}

// Parsed, or nullopt with the error logged (the parser's message carries the line and column).
std::optional<json> parse(const std::string& text, const std::string& label) {
    std::string why;
    std::optional<json> doc = json_text::parse(text, &why, kMaxJsonDepth);
    if (!doc) log::error(label, ": invalid JSON: ", why);
    return doc;
}

// Balances World::beginBuild even when something throws.
struct BuildGuard {
    World& world;
    void (*end)(World&);
    ~BuildGuard() { end(world); }
};

}  // namespace

struct Content::Scope {
    std::string file;  // names the file in messages
    std::map<std::string, Ref<Object>, std::less<>> ids;
    struct Pending { Ref<Component> component; const FieldInfo* field; const json* value; std::string place; };
    std::vector<Pending> references;
    void error(const std::string& place, const std::string& message) const { log::error(file, ": ", place, ": ", message); }
};

Content::Content(World& world) : world_(world) {}

void Content::setAssetRoot(std::string root) { rootStorage() = std::move(root); }
const std::string& Content::assetRoot() { return rootStorage(); }

std::string Content::resolvePath(std::string_view resourcePath) {
    if (!safeResourcePath(resourcePath)) return {};
    return assetRoot() + "/" + withJson(resourcePath);
}

bool Content::exists(std::string_view resourcePath) {
    const std::string path = resolvePath(resourcePath);
    return !path.empty() && isRegularFile(path);
}

const json* Content::load(std::string_view resourcePath) {
    std::string path = resolvePath(resourcePath);
    if (path.empty()) {
        log::error("content path '", resourcePath, "' is not a safe resource path (letters, digits, _ . - / only)");
        return nullptr;
    }
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    std::string label = withJson(resourcePath);
    std::string text;
    if (!readText(path, label, text)) return nullptr;
    std::optional<json> doc = parse(text, label);
    if (!doc) return nullptr;
    auto owned = std::make_unique<json>(std::move(*doc));
    const json* raw = owned.get();
    cache_.emplace(path, std::move(owned));
    return raw;
}

Object* Content::instantiate(std::string_view resourcePath, std::optional<Vec3> position, std::optional<float> rotation,
                             Object* parent) {
    const json* doc = load(resourcePath);
    if (!doc) return nullptr;
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    Object* o = nullptr;
    try {
        o = buildTree(*doc, resolvePath(resourcePath), withJson(resourcePath), parent, 0);
    } catch (const std::exception& e) {
        log::error(withJson(resourcePath), ": loading failed: ", e.what());
    }
    if (o && position) o->transform().setPosition(*position);
    if (o && rotation) o->transform().setRotation(*rotation);
    return o;
}

Object* Content::instantiateFile(const std::string& filesystemPath, Object* parent) {
    std::string text;
    if (!readText(filesystemPath, filesystemPath, text)) return nullptr;
    return instantiateText(text, filesystemPath, parent);
}

Object* Content::instantiateText(const std::string& text, const std::string& file, Object* parent) {
    std::optional<json> doc = parse(text, file);
    if (!doc) return nullptr;
    return instantiateJson(*doc, file, parent);
}

Object* Content::instantiateJson(const json& tree, const std::string& file, Object* parent) {
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    try {
        return buildTree(tree, file, file, parent, 0);
    } catch (const std::exception& e) {
        log::error(file, ": loading failed: ", e.what());
        return nullptr;
    }
}

bool Content::loadScene(std::string_view resourcePath) {
    const json* doc = load(resourcePath);
    if (!doc) return false;
    return loadSceneJson(*doc, withJson(resourcePath), resolvePath(resourcePath));
}

bool Content::loadSceneJson(const json& scene, const std::string& label, const std::string& key) {
    const json* doc = &scene;
    auto objects = doc->is_object() ? doc->find("objects") : doc->end();
    if (objects == doc->end() || !objects->is_array()) {
        log::error(label, ": a scene file is {\"objects\": [ ... ]}");
        return false;
    }
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    building_.push_back(key);
    struct Pop { std::vector<std::string>& v; ~Pop() { v.pop_back(); } } pop{building_};
    try {
        Scope scope{label, {}, {}};
        for (size_t i = 0; i < objects->size(); ++i)
            buildObject((*objects)[i], scope, nullptr, concat("objects[", i, "]"), 0);
        resolve(scope);
    } catch (const std::exception& e) {
        log::error(label, ": loading failed: ", e.what());
    }
    return true;
}

Object* Content::buildTree(const json& doc, const std::string& key, const std::string& label, Object* parent, int depth) {
    const json* root = &doc;
    std::string place = "root";
    if (doc.is_object() && doc.contains("objects")) {
        const json& list = doc["objects"];
        if (!list.is_array() || list.size() != 1) {
            log::error(label, ": a prefab is one object; this file holds ", list.is_array() ? list.size() : 0, " in \"objects\"");
            return nullptr;
        }
        root = &list[0];
        place = "objects[0]";
    }
    if (!root->is_object()) {
        log::error(label, ": expected an object at the top of the file");
        return nullptr;
    }
    building_.push_back(key);
    struct Pop { std::vector<std::string>& v; ~Pop() { v.pop_back(); } } pop{building_};
    Scope scope{label, {}, {}};
    Object* o = buildObject(*root, scope, parent, place, depth);
    resolve(scope);
    return o;
}

Object* Content::buildObject(const json& j, Scope& scope, Object* parent, const std::string& place, int depth) {
    if (!j.is_object()) {
        scope.error(place, "expected an object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        scope.error(place, concat("objects nested more than ", kMaxDepth, " deep; skipped"));
        return nullptr;
    }
    if (j.contains("prefab")) return buildInstance(j, scope, parent, place, depth);

    Object* o = world_.createObject("Object", parent);
    bool usable = applyObjectKeys(j, *o, scope, place, false);
    if (auto it = j.find("components"); it != j.end()) {
        if (it->is_array()) usable = addComponents(*it, *o, scope, place) && usable;
        else scope.error(place + ".components", "expected an array");
    }
    if (!usable) return leaveOut(o, scope, place);
    if (auto it = j.find("children"); it != j.end()) {
        if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i)
                buildObject((*it)[i], scope, o, concat(place, ".children[", i, "]"), depth + 1);
        } else {
            scope.error(place + ".children", "expected an array");
        }
    }
    return o;
}

Object* Content::buildInstance(const json& j, Scope& scope, Object* parent, const std::string& place, int depth) {
    const json& prefab = j["prefab"];
    if (!prefab.is_string()) {
        scope.error(place + ".prefab", "expected a prefab path");
        return nullptr;
    }
    const std::string& path = prefab.get_ref<const std::string&>();
    std::string key = resolvePath(path);
    if (key.empty()) {
        scope.error(place + ".prefab", "'" + path + "' is not a safe resource path");
        return nullptr;
    }
    if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
        scope.error(place + ".prefab", "'" + path + "' includes itself; skipped");
        return nullptr;
    }
    const json* doc = load(path);
    if (!doc) {
        scope.error(place + ".prefab", "cannot load '" + path + "'");
        return nullptr;
    }
    Object* o = buildTree(*doc, key, withJson(path), parent, depth + 1);
    if (!o) {
        scope.error(place + ".prefab", "'" + path + "' could not be built");
        return nullptr;
    }
    if (!applyObjectKeys(j, *o, scope, place, true)) return leaveOut(o, scope, place);
    return o;
}

// Inactive at once, so that nothing of it wakes or reaches the physics, and gone at the end of
// the frame; its ids no longer resolve.
Object* Content::leaveOut(Object* o, Scope& scope, const std::string& place) {
    scope.error(place, "left out: it holds a value the world cannot take; the rest loads without it");
    o->setActive(false);
    world_.destroy(o);
    for (auto it = scope.ids.begin(); it != scope.ids.end();) {
        bool inside = false;
        for (const Object* p = it->second.get(); p && !inside; p = p->parent()) inside = p == o;
        it = inside ? scope.ids.erase(it) : std::next(it);
    }
    return nullptr;
}

// name, tag, layer, active, position, rotation, scale, id; an instance may also override them.
bool Content::applyObjectKeys(const json& j, Object& o, Scope& scope, const std::string& place, bool instance) {
    bool usable = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        std::string at = place + "." + key;
        if (key == "components" || key == "children") {
            if (instance) scope.error(at, "an instance of a prefab cannot add " + key + "; ignored");
        } else if (key == "prefab") {
            // handled by buildInstance
        } else if (key == "name" || key == "tag") {
            if (!v.is_string()) { scope.error(at, "expected a string"); continue; }
            (key == "name" ? o.name : o.tag) = v.get<std::string>();
        } else if (key == "id") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) { scope.error(at, "expected a non-empty string"); continue; }
            if (!scope.ids.emplace(v.get<std::string>(), Ref<Object>(&o)).second)
                scope.error(at, "the id '" + v.get<std::string>() + "' is used twice in this file; the first one is kept");
        } else if (key == "layer") {
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31) { scope.error(at, "expected an integer 0..31"); continue; }
            o.setLayer(v.get<int>());
        } else if (key == "active") {
            if (!v.is_boolean()) { scope.error(at, "expected true or false"); continue; }
            o.setActive(v.get<bool>());
        } else if (key == "position") {
            Vec3 p;
            if (!reflect::readVec3(v, p)) { scope.error(at, "expected [x, y] or [x, y, z]"); continue; }
            if (!withinMagnitude(p.x, kExtent) || !withinMagnitude(p.y, kExtent) || !withinMagnitude(p.z, kExtent)) {
                scope.error(at, concat(json_text::valueExcerpt(v), " is outside the world (up to ", kExtent, " each way)"));
                usable = false;
                continue;
            }
            o.transform().setLocalPosition(p);
        } else if (key == "rotation") {
            double d;
            if (!reflect::readNumber(v, d)) { scope.error(at, "expected a number (degrees)"); continue; }
            if (!withinMagnitude(static_cast<float>(d), kMaxRotation)) {
                scope.error(at, concat(json_text::valueExcerpt(v), " degrees is beyond ", kMaxRotation));
                usable = false;
                continue;
            }
            o.transform().setLocalRotation(static_cast<float>(d));
        } else if (key == "scale") {
            Vec3 s;
            if (!reflect::readVec3(v, s)) { scope.error(at, "expected [x, y]"); continue; }
            if (!withinMagnitude(s.x, kMaxScale) || !withinMagnitude(s.y, kMaxScale)) {
                scope.error(at, concat(json_text::valueExcerpt(v), " is beyond a scale of ", kMaxScale));
                usable = false;
                continue;
            }
            o.transform().setLocalScale(s.xy());
        } else {
            scope.error(at, "unknown key; ignored");
        }
    }
    // Offsets nested under parents add up: the object itself must still lie in the world.
    if (usable) {
        const Vec3 p = o.transform().position();
        if (!withinMagnitude(p.x, kExtent) || !withinMagnitude(p.y, kExtent)) {
            scope.error(place, concat("its place in the world (", p.x, ", ", p.y, ") is outside the world (up to ", kExtent,
                                      " each way)"));
            usable = false;
        }
    }
    return usable;
}

bool Content::addComponents(const json& list, Object& o, Scope& scope, const std::string& place) {
    bool usable = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string at = concat(place, ".components[", i, "]");
        if (!c.is_object()) { scope.error(at, "expected an object {\"type\": ...}"); continue; }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) { scope.error(at, "\"type\" must name a component type"); continue; }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = Registry::instance().find(typeName);
        if (!type || !type->create) {
            scope.error(at, "unknown component type '" + typeName + "'; skipped");
            continue;
        }
        Component* comp = o.addComponent(typeName);
        if (!comp) continue;
        std::string label = at + " (" + typeName + ")";
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            const FieldInfo* field = type->field(key);
            if (!field && key == "enabled") {
                if (it->is_boolean()) comp->setEnabled(it->get<bool>());
                else scope.error(label + ".enabled", "expected true or false");
                continue;
            }
            if (!field || !field->set) { scope.error(label + "." + key, "unknown field; ignored"); continue; }
            if (field->isReference) {
                scope.references.push_back({Ref<Component>(comp), field, &it.value(), label + "." + key});
                continue;
            }
            std::string error;
            LoadContext ctx{scope.file, {}};
            bool ok = false;
            try {
                ok = field->set(*comp, it.value(), ctx, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (ok) continue;
            if (field->refusesObject) {
                scope.error(label + "." + key, concat(json_text::valueExcerpt(it.value()), ": ", error));
                usable = false;
            } else {
                scope.error(label + "." + key, error + "; the default is kept");
            }
        }
    }
    return usable;
}

// Second pass: every id of the file is known now.
void Content::resolve(Scope& scope) {
    LoadContext ctx{scope.file, [&scope](const std::string& id) -> Object* {
                        auto it = scope.ids.find(id);
                        return it == scope.ids.end() ? nullptr : it->second.get();
                    }};
    for (auto& p : scope.references) {
        Component* c = p.component.get();
        if (!c) continue;
        std::string error;
        bool ok = false;
        try {
            ok = p.field->set(*c, *p.value, ctx, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!ok) scope.error(p.place, error + "; left unset");
    }
    scope.references.clear();
}

}  // namespace engine
