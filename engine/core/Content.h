#pragma once
// Content files: JSON trees of objects under assets/ (scenes, prefabs, levels).
//
// A prefab file is one object; a scene file is {"objects": [ ... ]}. An object:
//   { "id": "wheelF", "name": "FrontWheel", "tag": "bike", "layer": 9, "active": true,
//     "position": [x, y] or [x, y, z], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "RigidBody", "mass": 1, "FontWheel": "<id>" } ],
//     "children": [ ... ] }
// or an instance of another prefab, with overrides of name/tag/layer/active/position/rotation/scale:
//   { "prefab": "Fx/Seed", "name": "Puff", "position": [1, 2] }
// Fields that reference objects or components give the id of an object of the same file; prefab
// fields give a resource path. Loading builds the tree, resolves references, then runs awake.
// Each file is read once per world and kept as a prepared Template that every later build reuses.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class Object;
class Template;
class World;
struct PrefabRef;

class Content {
public:
    explicit Content(World& world);
    ~Content();

    // Folder that resource paths are relative to (default: MOTOFLIP_ASSETS env, else the source tree's assets/).
    static void setAssetRoot(std::string root);
    static const std::string& assetRoot();
    // "Level/A07" -> <root>/Level/A07.json. Empty when the path is unsafe (absolute, "..", odd characters).
    static std::string resolvePath(std::string_view resourcePath);
    static bool exists(std::string_view resourcePath);

    // Parsed file, cached. nullptr (and an error naming the file) when missing or invalid.
    const nlohmann::json* load(std::string_view resourcePath);
    // Builds one object tree from a prefab (or a file given by absolute/relative filesystem path
    // with loadFileTree). nullptr on failure; the error names the file and the place.
    Object* instantiate(std::string_view resourcePath, std::optional<Vec3> position, std::optional<float> rotation,
                        Object* parent);
    Object* instantiateFile(const std::string& filesystemPath, Object* parent);
    // Builds the objects of a scene file at the top of the scene. False when it could not be read.
    bool loadScene(std::string_view resourcePath);
    // From the text of a file already read; `file` names it in error messages.
    Object* instantiateText(const std::string& text, const std::string& file, Object* parent);
    // A scene's objects from JSON in memory; `label` names it in error messages.
    bool loadSceneJson(const nlohmann::json& scene, const std::string& label);
    // From JSON already in memory (tests). `file` names it in error messages.
    Object* instantiateJson(const nlohmann::json& tree, const std::string& file, Object* parent);

    void clearCache();

    // The prepared template of a prefab named by an instance in another file; nullptr with the
    // reason in `why` (unsafe path, missing or unreadable file, a file that includes itself).
    const Template* prefabTemplate(std::string_view resourcePath, std::string& why);
    // Prepares a prefab that content names for later (an effect a trap spawns), so that making
    // it reads no file; a missing file is left to whoever makes it.
    void prepareLater(std::string_view resourcePath);
    // Prepares a file (and the prefabs it names) on another thread while the caller does other
    // start-up work (opening the window); every use of this content waits for it to finish.
    // The types its components name must be registered before.
    void prepareInBackground(std::string_view resourcePath);

private:
    void waitForBackground();
    // Prepared once per file (keyed by the file's full path); nullptr when it cannot be read.
    const Template* templateAt(const std::string& key, const std::string& filesystemPath, const std::string& label);
    bool buildScene(const Template& t, const std::string& label);
    // The template a resource path was found for under the current asset root, or nullptr.
    const Template* byResource(std::string_view resourcePath);
    void rememberResource(std::string_view resourcePath, const Template* t);

    World& world_;
    // Keyed by the file's full path, so that a change of asset root never serves a stale file.
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> cache_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    // By resource path, for the asset root they were found under: a build asks without making paths.
    std::map<std::string, const Template*, std::less<>> byResource_;
    std::string byResourceRoot_;
    std::vector<std::string> building_;  // files being prepared: a prefab that includes itself stops here
    std::thread background_;
    std::string failedInBackground_;  // the file it could not prepare, until a use asks for it
};

}  // namespace engine
