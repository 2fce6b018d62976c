/*
 * Turns JSON files under the asset root into prepared templates, and templates into objects in the
 * world. A resource path is checked and resolved to a full file path, which is the key of the
 * caches; templateAt then reads, parses and prepares the file once, and building happens between
 * the world's beginBuild and endBuild. One template at a time can be prepared on a background
 * thread. Nothing is locked: loading and building calls join that thread before they touch the
 * caches it fills.
 */
#include "engine/core/Content.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/InputFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Counts the path as the caller gives it, before the root and ".json" are added.
constexpr size_t kMaxPathLength = 200;

std::string initialRoot() {
    // An environment variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MOTOFLIP_ASSETS"); env && *env) return env;
#ifdef MOTOFLIP_SOURCE_ASSETS
    return MOTOFLIP_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string& rootStorage() {
    // Filled on first use, so the environment is read once and later changes to it have no effect;
    // only setAssetRoot replaces the value.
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
    // `<=` lets the loop run once more after a trailing slash: for "a/" the second round starts at
    // 2, finds an empty segment and refuses the path. Without the segment test "a//b" and "a/b"
    // would be two cache keys for one file.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view seg = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Makes "bikes/red" and "bikes/red.json" the same file and the same cache key.
std::string withJson(std::string_view p) {
    std::string s(p);
    if (s.size() < 5 || s.compare(s.size() - 5, 5, ".json") != 0) s += ".json";
    return s;
}

// JSON nesting of a file: room for objects nested as deep as a template takes them (two levels
// each) and their fields, so that a tree too deep is cut there, not refused whole.
constexpr int kMaxJsonDepth = 4 * 64 + 16;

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

// Set on the thread of prepareInBackground: the content is its own there.
thread_local bool tPreparingInBackground = false;

// Balances World::beginBuild even when something throws.
struct BuildGuard {
    World& world;
    void (*end)(World&);
    ~BuildGuard() { end(world); }
};

}  // namespace

Content::Content(World& world) : world_(world) {}
// The thread works on this object's members, and destroying a std::thread that is still joinable
// ends the program.
Content::~Content() { waitForBackground(); }

void Content::waitForBackground() {
    // Template preparation on the background thread calls back into functions that wait here; the
    // flag keeps the thread from joining itself. After the join, everything it wrote is visible to
    // the caller.
    if (!tPreparingInBackground && background_.joinable()) background_.join();
}

void Content::prepareInBackground(std::string_view resourcePath) {
    // Also needed for the assignment below: assigning to a std::thread that is still joinable
    // terminates the program.
    waitForBackground();
    const std::string key = resolvePath(resourcePath);
    if (key.empty() || templates_.count(key)) return;
    // key and label are captured as strings of their own, because the caller's string_view may be
    // gone by the time the thread reads them.
    background_ = std::thread([this, key, label = withJson(resourcePath)] {
        tPreparingInBackground = true;
        bool ready = false;
        // An exception that left the thread function would terminate the program.
        try {
            ready = templateAt(key, key, label) != nullptr;
        } catch (const std::exception& e) {
            log::error(label, ": reading failed: ", e.what());
        }
        // What went wrong is logged; the first use does not log it again.
        if (!ready) failedInBackground_ = key;
    });
}

// Cached entries need no clearing: their keys contain the old root, and byResource notices the
// change by itself.
void Content::setAssetRoot(std::string root) { rootStorage() = std::move(root); }
const std::string& Content::assetRoot() { return rootStorage(); }

// An empty result means the path was refused; whether the file exists is not looked at.
std::string Content::resolvePath(std::string_view resourcePath) {
    if (!safeResourcePath(resourcePath)) return {};
    return assetRoot() + "/" + withJson(resourcePath);
}

bool Content::exists(std::string_view resourcePath) {
    const std::string path = resolvePath(resourcePath);
    return !path.empty() && isRegularFile(path);
}

void Content::clearCache() {
    waitForBackground();
    cache_.clear();
    // byResource_ holds plain pointers into templates_, so the two are emptied together. Pointers
    // that load or the template functions returned earlier are dead after this.
    templates_.clear();
    failedInBackground_.clear();
    byResource_.clear();
}

// The document belongs to the cache and stays at its address until clearCache. Failures are not
// remembered, so the next call reads the file again and logs again.
const json* Content::load(std::string_view resourcePath) {
    waitForBackground();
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

// `key` names the cache entry, `filesystemPath` is what gets read and `label` is what the log
// shows. Returns null on failure, with nothing cached.
const Template* Content::templateAt(const std::string& key, const std::string& filesystemPath, const std::string& label) {
    if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
    // A failure already logged by the background thread is swallowed once: the first use gets null
    // without reading the file, and the use after that tries it afresh.
    if (!tPreparingInBackground && failedInBackground_ == key) {
        failedInBackground_.clear();
        return nullptr;
    }
    std::string text;
    if (!readText(filesystemPath, label, text)) return nullptr;
    std::optional<json> doc = parse(text, label);
    if (!doc) return nullptr;
    // Marks the file as in preparation while prepare runs, since it enters templates_ only
    // afterwards. Pop takes the mark off on every way out, the exception path included.
    building_.push_back(key);
    struct Pop { std::vector<std::string>& v; ~Pop() { v.pop_back(); } } pop{building_};
    std::unique_ptr<Template> prepared;
    try {
        prepared = Template::prepare(*doc, label, *this);
    } catch (const std::exception& e) {
        log::error(label, ": reading failed: ", e.what());
        return nullptr;
    }
    const Template* raw = prepared.get();
    templates_.emplace(key, std::move(prepared));
    return raw;
}

const Template* Content::prefabTemplate(std::string_view resourcePath, std::string& why) {
    waitForBackground();
    const std::string key = resolvePath(resourcePath);
    if (key.empty()) {
        why = concat("'", resourcePath, "' is not a safe resource path");
        return nullptr;
    }
    // Must come before templateAt. If A includes B and B includes A, the second request for A
    // finds its key here; otherwise the two would prepare each other without end.
    if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
        why = concat("'", resourcePath, "' includes itself; skipped");
        return nullptr;
    }
    const Template* t = templateAt(key, key, withJson(resourcePath));
    if (!t) why = concat("cannot load '", resourcePath, "'");
    return t;
}

// Also entered under its resource path, so that the first instance made mid-ride builds no path.
void Content::prepareLater(std::string_view resourcePath) {
    waitForBackground();
    const std::string key = resolvePath(resourcePath);
    if (key.empty()) return;
    const Template* t = nullptr;
    if (auto it = templates_.find(key); it != templates_.end()) {
        t = it->second.get();
    } else {
        // A missing file, or one that is being prepared right now, is passed over without a log
        // entry.
        if (!isRegularFile(key) || std::find(building_.begin(), building_.end(), key) != building_.end()) return;
        t = templateAt(key, key, withJson(resourcePath));
    }
    if (t) rememberResource(resourcePath, t);
}

const Template* Content::byResource(std::string_view resourcePath) {
    // The same resource path means another file under another root, so the index holds for one
    // root only. The templates themselves stay cached under their full paths.
    if (byResourceRoot_ != assetRoot()) {
        byResource_.clear();
        byResourceRoot_ = assetRoot();
    }
    auto it = byResource_.find(resourcePath);
    return it == byResource_.end() ? nullptr : it->second;
}

void Content::rememberResource(std::string_view resourcePath, const Template* t) {
    // Calling byResource first also brings the index to the current root, so the new entry is not
    // wiped by the next lookup.
    if (!byResource(resourcePath)) byResource_.emplace(std::string(resourcePath), t);
}

Object* Content::instantiate(std::string_view resourcePath, std::optional<Vec3> position, std::optional<float> rotation,
                             Object* parent) {
    waitForBackground();
    const Template* t = byResource(resourcePath);
    if (!t) {
        const std::string key = resolvePath(resourcePath);
        if (key.empty()) {
            log::error("content path '", resourcePath, "' is not a safe resource path (letters, digits, _ . - / only)");
            return nullptr;
        }
        t = templateAt(key, key, withJson(resourcePath));
        if (!t) return nullptr;
        rememberResource(resourcePath, t);
    }
    world_.beginBuild();
    // The guard ends the build when the function returns, so the object already has its position
    // and rotation when endBuild runs.
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    Object* o = nullptr;
    try {
        o = t->buildOne(world_, parent);
    } catch (const std::exception& e) {
        log::error(t->label(), ": loading failed: ", e.what());
    }
    // `o` is null here when building threw; the caller then gets null.
    if (o && position) o->transform().setPosition(*position);
    if (o && rotation) o->transform().setRotation(*rotation);
    return o;
}

// Files outside the asset folder (test levels) are kept apart from resources of the same name.
Object* Content::instantiateFile(const std::string& filesystemPath, Object* parent) {
    waitForBackground();
    // The path is used as given: no asset root is put in front and no resource path check applies.
    const Template* t = templateAt("file:" + filesystemPath, filesystemPath, filesystemPath);
    if (!t) return nullptr;
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    try {
        return t->buildOne(world_, parent);
    } catch (const std::exception& e) {
        log::error(filesystemPath, ": loading failed: ", e.what());
        return nullptr;
    }
}

Object* Content::instantiateText(const std::string& text, const std::string& file, Object* parent) {
    waitForBackground();
    std::optional<json> doc = parse(text, file);
    if (!doc) return nullptr;
    return instantiateJson(*doc, file, parent);
}

// A scene's objects, built as one batch; an object that fails to build is logged and the rest
// stand.
bool Content::buildScene(const Template& t, const std::string& label) {
    // Tested before beginBuild, so a file of the wrong form leaves the world untouched.
    if (!t.isList()) {
        log::error(label, ": a scene file is {\"objects\": [ ... ]}");
        return false;
    }
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    try {
        t.buildAll(world_, nullptr);
    } catch (const std::exception& e) {
        log::error(label, ": loading failed: ", e.what());
    }
    // True says that the file had the form of a scene, even when building was cut short by an
    // exception.
    return true;
}

bool Content::loadSceneJson(const json& scene, const std::string& label) {
    waitForBackground();
    std::unique_ptr<Template> t;
    try {
        t = Template::prepare(scene, label, *this);
    } catch (const std::exception& e) {
        log::error(label, ": reading failed: ", e.what());
        return false;
    }
    // The template is local and is dropped after the build; a second load of the same JSON
    // prepares it again.
    return buildScene(*t, label);
}

Object* Content::instantiateJson(const json& tree, const std::string& file, Object* parent) {
    waitForBackground();
    world_.beginBuild();
    BuildGuard guard{world_, [](World& w) { w.endBuild(); }};
    try {
        // Here prepare runs inside the open build, so one handler covers both steps. The template
        // is gone before the guard calls endBuild.
        std::unique_ptr<Template> t = Template::prepare(tree, file, *this);
        return t->buildOne(world_, parent);
    } catch (const std::exception& e) {
        log::error(file, ": loading failed: ", e.what());
        return nullptr;
    }
}

bool Content::loadScene(std::string_view resourcePath) {
    waitForBackground();
    const std::string key = resolvePath(resourcePath);
    if (key.empty()) {
        log::error("content path '", resourcePath, "' is not a safe resource path (letters, digits, _ . - / only)");
        return false;
    }
    // The cache entry is the one prefabs use, so loading a scene again builds from the prepared
    // template without reading the file.
    const Template* t = templateAt(key, key, withJson(resourcePath));
    if (!t) return false;
    return buildScene(*t, t->label());
}

}  // namespace engine
