#pragma once
// A content file read once and kept ready to build: each object's keys, each component's type and
// field values already checked and converted, the ids of the file numbered. Building from it runs
// through these arrays, with no JSON to read and no text to compare; only the references between
// objects are resolved against the objects just made. What was wrong in the file was logged when
// the file was read (naming the file and the place) and is left out of every build.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/ValueArena.h"

namespace engine {

class Content;
class Object;
class World;
struct FieldInfo;
struct FieldValue;
struct TypeInfo;

class Template {
public:
    // `label` names the file in messages. Prefab instances in the file are prepared through
    // `content` (each once) and built from their own templates.
    static std::unique_ptr<Template> prepare(const nlohmann::json& doc, const std::string& label, Content& content);
    ~Template();

    const std::string& label() const { return label_; }
    // The file is a list {"objects": [...]} rather than one object.
    bool isList() const { return isList_; }
    size_t rootCount() const { return roots_.size(); }

    // Builds every root (a scene) or the single root (a prefab: false and a message when the file
    // does not hold exactly one object), then resolves the file's references. The world must be
    // in a build (World::beginBuild) so that nothing wakes before the whole tree exists.
    void buildAll(World& world, Object* parent) const;
    Object* buildOne(World& world, Object* parent) const;

private:
    enum class Key : uint8_t { Name, Tag, Id, Layer, Active, Position, Rotation, Scale };
    struct KeyStep {
        Key key;
        std::string text;  // name, tag
        int number = 0;    // layer; id index
        bool flag = false; // active
        Vec3 vec;          // position; rotation in x; scale in x, y
    };
    // What a build reads lies in flat arrays in the order the build reads it (objects depth first,
    // their keys, components and field steps one after another); the texts only messages need lie
    // apart, so that a build streams through memory rather than hopping between heap blocks.
    struct FieldStep {
        const FieldInfo* field = nullptr;  // nullptr: the component's enabled flag
        const FieldValue* value = nullptr; // in values_
        bool enabled = true;
    };
    struct ComponentEntry {
        const TypeInfo* type = nullptr;
        uint32_t firstStep = 0, stepCount = 0;  // in steps_ (and stepPlaces_)
        int referenceSlot = -1;  // where the built component is kept while references resolve
    };
    struct Reference {
        int slot;
        const FieldInfo* field;
        nlohmann::json value;
        std::string place;
    };
    struct Node {
        uint32_t firstKey = 0, keyCount = 0;              // in keys_
        uint32_t firstComponent = 0, componentCount = 0;  // in components_
        uint32_t firstChild = 0, childCount = 0;          // in children_ (indexes into nodes_)
        const Template* prefab = nullptr;  // an instance of another file; keys override its root
        bool refused = false;   // holds a value the world cannot take: never built
    };
    struct NodeText {
        std::string place;      // in the file, for messages
        std::string prefabPath;
    };
    struct Build;
    struct Reader;

    Object* buildNode(uint32_t index, Object* parent, Build& build) const;
    void applyKeys(const Node& node, Object& o, Build& build) const;
    bool insideWorld(uint32_t index, const Object& o) const;
    Object* discard(uint32_t index, Object* o, Build& build) const;
    void resolve(Build& build) const;

    std::string label_;
    bool isList_ = false;
    std::string notOneObject_;  // why the file cannot be a prefab (empty when it can)
    std::vector<Node> nodes_;
    std::vector<NodeText> nodeTexts_;  // one for each node
    std::vector<KeyStep> keys_;
    std::vector<ComponentEntry> components_;
    std::vector<FieldStep> steps_;
    std::vector<std::string> stepPlaces_;  // one for each step, for a setter that throws
    std::vector<uint32_t> children_;
    ValueArena values_;
    std::vector<uint32_t> roots_;
    std::map<std::string, int, std::less<>> ids_;
    std::vector<Reference> references_;
    int referenceSlots_ = 0;
};

}  // namespace engine
