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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class Object;
class World;
struct PrefabRef;

class Content {
public:
    explicit Content(World& world);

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
    // From JSON already in memory (tests). `file` names it in error messages.
    Object* instantiateJson(const nlohmann::json& tree, const std::string& file, Object* parent);
    // A scene's objects from JSON in memory; `key` stands for its file (a prefab that names it
    // includes itself).
    bool loadSceneJson(const nlohmann::json& scene, const std::string& label, const std::string& key);

    void clearCache() { cache_.clear(); }

private:
    struct Scope;  // the ids of one file, and its references waiting for the second pass
    // A whole file's tree with its own id scope: build, then resolve the references.
    Object* buildTree(const nlohmann::json& doc, const std::string& key, const std::string& label, Object* parent,
                      int depth);
    Object* buildObject(const nlohmann::json& j, Scope& scope, Object* parent, const std::string& place, int depth);
    Object* buildInstance(const nlohmann::json& j, Scope& scope, Object* parent, const std::string& place, int depth);
    // Both false when the object is unusable (a place or scale out of the world's bounds, a
    // value its physics refuses): the caller leaves it out.
    bool applyObjectKeys(const nlohmann::json& j, Object& o, Scope& scope, const std::string& place, bool instance);
    bool addComponents(const nlohmann::json& list, Object& o, Scope& scope, const std::string& place);
    Object* leaveOut(Object* o, Scope& scope, const std::string& place);
    void resolve(Scope& scope);

    World& world_;
    // Keyed by the file's full path, so that a change of asset root never serves a stale file.
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> cache_;
    std::vector<std::string> building_;  // files being built: a prefab that includes itself stops here
};

}  // namespace engine
