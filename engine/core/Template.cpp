/*
 * Reads a JSON document once into flat lists of steps and replays them for each build. prepare()
 * drives Reader, which checks the values and appends nodes, keys, components and field steps; a
 * node holds index ranges into these shared lists. buildAll() and buildOne() then walk the nodes,
 * creating an object, applying its keys and components, and going on to its children. Reference
 * fields wait for resolve(), which runs last because they may name an object that comes later in
 * the file. A build leaves the template unchanged: what belongs to one build is kept in Build.
 */
#include "engine/core/Template.h"

#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/WorldBounds.h"

namespace engine {

using nlohmann::json;

namespace {
// Bounds the recursion of Reader::node(). A root has depth 0 and the test is depth > kMaxDepth, so
// an object at depth 64 is still read and one at depth 65 is skipped with what it holds.
constexpr int kMaxDepth = 64;  // nesting of children

using world_bounds::kExtent;
using world_bounds::kMaxRotation;
using world_bounds::kMaxScale;

bool withinMagnitude(float v, float most) { return v >= -most && v <= most; }  // false for NaN

// An object that holds a value the world cannot take is left out whole, with what it would have
// held below it; the rest of the file builds without it.
void leaveOut(const std::string& label, const std::string& place) {
    log::error(label, ": ", place, ": left out: it holds a value the world cannot take; the rest loads without it");
}
}  // namespace

Template::~Template() = default;

// Reads the JSON once: what fits becomes steps, what does not is logged and left out.
struct Template::Reader {
    Template& t;
    Content& content;

    void error(const std::string& place, const std::string& message) const {
        log::error(t.label_, ": ", place, ": ", message);
    }

    // Returns the node's index in nodes_, or -1 when nothing can be built from it; the callers
    // drop a -1 and go on with its siblings. A node marked refused still gets an index and its
    // children are still read, so their mistakes are logged too; buildNode() leaves it out later.
    int node(const json& j, const std::string& place, int depth) {
        if (!j.is_object()) {
            error(place, "expected an object");
            return -1;
        }
        if (depth > kMaxDepth) {
            error(place, concat("objects nested more than ", kMaxDepth, " deep; skipped"));
            return -1;
        }
        if (j.contains("prefab")) {
            const json& prefab = j["prefab"];
            if (!prefab.is_string()) {
                error(place + ".prefab", "expected a prefab path");
                return -1;
            }
            const std::string& path = prefab.get_ref<const std::string&>();
            std::string why;
            // The pointer is kept without ownership, so the other template has to outlive the
            // builds of this one.
            const Template* other = content.prefabTemplate(path, why);
            if (!other) {
                error(place + ".prefab", why);
                return -1;
            }
            const int index = newNode(place);
            t.nodes_[index].prefab = other;
            t.nodeTexts_[index].prefabPath = path;
            keys(j, index, place, true);
            return index;
        }
        // Keys and components are appended before a child is read. This node's entries therefore
        // lie side by side in the shared lists, and a first index with a count is enough to find
        // them.
        const int index = newNode(place);
        keys(j, index, place, false);
        if (auto it = j.find("components"); it != j.end()) {
            if (it->is_array()) components(*it, index, place);
            else error(place + ".components", "expected an array");
        }
        // The children's own children come first in children_: this node's list follows them whole.
        std::vector<uint32_t> children;
        if (auto it = j.find("children"); it != j.end()) {
            if (it->is_array()) {
                for (size_t i = 0; i < it->size(); ++i) {
                    const int child = node((*it)[i], concat(place, ".children[", i, "]"), depth + 1);
                    if (child >= 0) children.push_back(static_cast<uint32_t>(child));
                }
            } else {
                error(place + ".children", "expected an array");
            }
        }
        // nodes_ is indexed afresh because reading the children may have grown it and moved its
        // elements. Example: a root has children A and B, and A has a child C. The nodes are root
        // 0, A 1, C 2, B 3; A appends [2] to children_, then the root appends [1, 3] and gets
        // firstChild 1 and childCount 2.
        t.nodes_[index].firstChild = static_cast<uint32_t>(t.children_.size());
        t.nodes_[index].childCount = static_cast<uint32_t>(children.size());
        t.children_.insert(t.children_.end(), children.begin(), children.end());
        return index;
    }

    // nodes_ and nodeTexts_ grow together, so one index serves both; the texts are what the log
    // messages of a build use.
    int newNode(const std::string& place) {
        const int index = static_cast<int>(t.nodes_.size());
        t.nodes_.emplace_back();
        t.nodeTexts_.push_back({place, {}});
        return index;
    }

    // name, tag, layer, active, position, rotation, scale, id; an instance may also override them.
    void keys(const json& j, int index, const std::string& place, bool instance) {
        std::vector<KeyStep>& steps = t.keys_;
        // A rejected key adds no step, so the range covers accepted keys alone: with 12 steps
        // already in the list and 3 of 4 keys accepted, firstKey is 12 and keyCount 3.
        t.nodes_[index].firstKey = static_cast<uint32_t>(steps.size());
        // nlohmann::json sorts the keys of an object by default, so the steps come in alphabetical
        // order and not in the file's: active, id, layer, name, position, rotation, scale, tag.
        // applyKeys() runs them in this order.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            const std::string at = place + "." + key;
            KeyStep s;
            if (key == "components" || key == "children") {
                if (instance) error(at, "an instance of a prefab cannot add " + key + "; ignored");
                continue;
            } else if (key == "prefab") {
                continue;  // read by node()
            } else if (key == "name" || key == "tag") {
                if (!v.is_string()) { error(at, "expected a string"); continue; }
                s.key = key == "name" ? Key::Name : Key::Tag;
                s.text = v.get<std::string>();
            } else if (key == "id") {
                if (!v.is_string() || v.get_ref<const std::string&>().empty()) { error(at, "expected a non-empty string"); continue; }
                const std::string& id = v.get_ref<const std::string&>();
                if (t.ids_.count(id)) {
                    error(at, "the id '" + id + "' is used twice in this file; the first one is kept");
                    continue;
                }
                s.key = Key::Id;
                // The number is the id's place in Build::ids: the first id of the file gets 0, the
                // second 1. It is taken before the emplace below, which raises the size.
                s.number = static_cast<int>(t.ids_.size());
                t.ids_.emplace(id, s.number);
            } else if (key == "layer") {
                // The range is tested on a long long, before the value is narrowed: 4294967296
                // read straight into an int would typically turn into 0 and pass as a layer.
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31) { error(at, "expected an integer 0..31"); continue; }
                s.key = Key::Layer;
                s.number = v.get<int>();
            } else if (key == "active") {
                if (!v.is_boolean()) { error(at, "expected true or false"); continue; }
                s.key = Key::Active;
                s.flag = v.get<bool>();
            } else if (key == "position") {
                if (!reflect::readVec3(v, s.vec)) { error(at, "expected [x, y] or [x, y, z]"); continue; }
                if (!withinMagnitude(s.vec.x, kExtent) || !withinMagnitude(s.vec.y, kExtent) ||
                    !withinMagnitude(s.vec.z, kExtent)) {
                    error(at, concat(json_text::valueExcerpt(v), " is outside the world (up to ", kExtent, " each way)"));
                    // A value of the wrong type costs just this key, but one out of range marks
                    // the whole node, which buildNode() then skips together with its children.
                    t.nodes_[index].refused = true;
                    continue;
                }
                s.key = Key::Position;
            } else if (key == "rotation") {
                double d;
                if (!reflect::readNumber(v, d)) { error(at, "expected a number (degrees)"); continue; }
                if (!withinMagnitude(static_cast<float>(d), kMaxRotation)) {
                    error(at, concat(json_text::valueExcerpt(v), " degrees is beyond ", kMaxRotation));
                    t.nodes_[index].refused = true;
                    continue;
                }
                s.key = Key::Rotation;
                // The angle travels in vec.x, where applyKeys() reads it back.
                s.vec.x = static_cast<float>(d);
            } else if (key == "scale") {
                if (!reflect::readVec3(v, s.vec)) { error(at, "expected [x, y]"); continue; }
                // z is not tested, since applyKeys() hands on only x and y.
                if (!withinMagnitude(s.vec.x, kMaxScale) || !withinMagnitude(s.vec.y, kMaxScale)) {
                    error(at, concat(json_text::valueExcerpt(v), " is beyond a scale of ", kMaxScale));
                    t.nodes_[index].refused = true;
                    continue;
                }
                s.key = Key::Scale;
            } else {
                error(at, "unknown key; ignored");
                continue;
            }
            steps.push_back(std::move(s));
        }
        t.nodes_[index].keyCount = static_cast<uint32_t>(steps.size()) - t.nodes_[index].firstKey;
    }

    void components(const json& list, int index, const std::string& place) {
        t.nodes_[index].firstComponent = static_cast<uint32_t>(t.components_.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string at = concat(place, ".components[", i, "]");
            if (!c.is_object()) { error(at, "expected an object {\"type\": ...}"); continue; }
            auto typeIt = c.find("type");
            if (typeIt == c.end() || !typeIt->is_string()) { error(at, "\"type\" must name a component type"); continue; }
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const TypeInfo* type = Registry::instance().find(typeName);
            if (!type || !type->create) {
                error(at, "unknown component type '" + typeName + "'; skipped");
                continue;
            }
            ComponentEntry entry;
            entry.type = type;
            entry.firstStep = static_cast<uint32_t>(t.steps_.size());
            const std::string label = at + " (" + typeName + ")";
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                const FieldInfo* field = type->field(key);
                // A field of the type's own called "enabled" comes first; only without one does
                // the key switch the component itself on or off.
                if (!field && key == "enabled") {
                    if (it->is_boolean()) {
                        // A step without a field stands for the enabled switch; buildNode() tells
                        // the two kinds apart by that null.
                        FieldStep s;
                        s.enabled = it->get<bool>();
                        addStep(s, label + ".enabled");
                    } else {
                        error(label + ".enabled", "expected true or false");
                    }
                    continue;
                }
                if (!field || !field->set) { error(label + "." + key, "unknown field; ignored"); continue; }
                // These fields cannot become a ready value now. Their JSON is put aside for
                // resolve(), which passes it to the field's set() once the objects exist.
                if (field->isReference || !field->prepare || !field->apply) {
                    // A component takes a slot at its first such field and shares it among the
                    // others. If two components of the file have such fields, they get slots 0 and
                    // 1, and referenceSlots_ ends at 2, the size of Build::slots.
                    if (entry.referenceSlot < 0) entry.referenceSlot = t.referenceSlots_++;
                    t.references_.push_back({entry.referenceSlot, field, it.value(), label + "." + key});
                    continue;
                }
                std::string why;
                const FieldValue* value = nullptr;
                // An exception leaves value null, so it is handled below just like a value that
                // prepare() turned down, with the exception's text as the reason.
                try {
                    value = field->prepare(it.value(), why, t.values_);
                } catch (const std::exception& e) {
                    why = e.what();
                }
                // refusesObject decides what a bad value costs: the whole object here, or only
                // this field in the next test, where the component keeps its default.
                if (!value && field->refusesObject) {
                    error(label + "." + key, concat(json_text::valueExcerpt(it.value()), ": ",
                                                    why.empty() ? std::string("the value does not fit") : why));
                    t.nodes_[index].refused = true;
                    continue;
                }
                if (!value) {
                    error(label + "." + key, (why.empty() ? std::string("the value does not fit") : why) + "; the default is kept");
                    continue;
                }
                if (field->kind == FieldKind::Prefab && it->is_string()) content.prepareLater(it->get_ref<const std::string&>());
                FieldStep s;
                s.field = field;
                s.value = value;
                addStep(s, label + "." + key);
            }
            entry.stepCount = static_cast<uint32_t>(t.steps_.size()) - entry.firstStep;
            t.components_.push_back(entry);
        }
        t.nodes_[index].componentCount = static_cast<uint32_t>(t.components_.size()) - t.nodes_[index].firstComponent;
    }

    // Keeps steps_ and stepPlaces_ parallel: buildNode() finds the place of a failing step under
    // the step's own index. Adding to one list alone would make the log name the wrong field.
    void addStep(const FieldStep& s, std::string place) {
        t.steps_.push_back(s);
        t.stepPlaces_.push_back(std::move(place));
    }
};

// Returns a template even when the document cannot be used. The reason is then kept in
// notOneObject_ for buildOne() to log, and with no roots buildAll() simply builds nothing.
std::unique_ptr<Template> Template::prepare(const json& doc, const std::string& label, Content& content) {
    auto t = std::unique_ptr<Template>(new Template());
    t->label_ = label;
    Reader reader{*t, content};
    if (doc.is_object() && doc.contains("objects")) {
        const json& list = doc["objects"];
        t->isList_ = list.is_array();
        if (!list.is_array()) {
            t->notOneObject_ = concat(label, ": a prefab is one object; this file holds 0 in \"objects\"");
            return t;
        }
        // A file of several objects is still read in full: buildAll() builds them all, and only
        // buildOne() turns the file down. An empty list is noted in the same way.
        if (list.size() != 1)
            t->notOneObject_ = concat(label, ": a prefab is one object; this file holds ", list.size(), " in \"objects\"");
        for (size_t i = 0; i < list.size(); ++i) {
            const int root = reader.node(list[i], list.size() == 1 ? std::string("objects[0]") : concat("objects[", i, "]"), 0);
            if (root >= 0) t->roots_.push_back(static_cast<uint32_t>(root));
        }
        return t;
    }
    if (!doc.is_object()) {
        t->notOneObject_ = concat(label, ": expected an object at the top of the file");
        return t;
    }
    const int root = reader.node(doc, "root", 0);
    if (root >= 0) t->roots_.push_back(static_cast<uint32_t>(root));
    return t;
}

// One build: the objects of the file's ids and the components waiting for their references.
struct Template::Build {
    World& world;
    // Indexed by the number keys() gave each id; an entry stays null while its object is not
    // built, or when it was left out.
    std::vector<Ref<Object>> ids;
    // Indexed by ComponentEntry::referenceSlot, so only components with fields for resolve()
    // appear here.
    std::vector<Ref<Component>> slots;
};

// One Build spans all the roots, so a reference in one root may name an object in another. That is
// why resolve() waits until the last root is built.
void Template::buildAll(World& world, Object* parent) const {
    Build build{world, std::vector<Ref<Object>>(ids_.size()), std::vector<Ref<Component>>(referenceSlots_)};
    for (uint32_t root : roots_) buildNode(root, parent, build);
    resolve(build);
}

Object* Template::buildOne(World& world, Object* parent) const {
    // notOneObject_ covers the shape of the file; the count of roots also catches a single object
    // that node() turned down, where no such text was set.
    if (!notOneObject_.empty() || roots_.size() != 1) {
        log::error(notOneObject_.empty() ? concat(label_, ": the file holds no object that can be built") : notOneObject_);
        return nullptr;
    }
    Build build{world, std::vector<Ref<Object>>(ids_.size()), std::vector<Ref<Component>>(referenceSlots_)};
    Object* o = buildNode(roots_[0], parent, build);
    resolve(build);
    return o;
}

Object* Template::buildNode(uint32_t index, Object* parent, Build& build) const {
    const Node& node = nodes_[index];
    if (node.refused) {
        leaveOut(label_, nodeTexts_[index].place);
        return nullptr;
    }
    if (node.prefab) {
        // The prefab is built with a Build of its own, so its ids are apart from this file's and
        // its references are already resolved when this node's keys are laid over its root object.
        Object* o = node.prefab->buildOne(build.world, parent);
        if (!o) {
            log::error(label_, ": prefab '", nodeTexts_[index].prefabPath, "' could not be built");
            return nullptr;
        }
        applyKeys(node, *o, build);
        // The prefab passed this test with its own position, but the keys just applied may have
        // moved it.
        if (!insideWorld(index, *o)) return discard(index, o, build);
        return o;
    }
    Object* o = build.world.createObject("Object", parent);
    applyKeys(node, *o, build);
    // Offsets nested under parents add up: the object itself must still lie in the world.
    bool usable = insideWorld(index, *o);
    // Components are attached and their steps run even when the position has already failed, so
    // that their problems reach the log as well; usable is looked at only after the loop.
    const ComponentEntry* entries = components_.data() + node.firstComponent;
    for (uint32_t e = 0; e < node.componentCount; ++e) {
        const ComponentEntry& entry = entries[e];
        Component* c = o->attach(entry.type->create(), entry.type);
        if (!c) continue;
        if (entry.referenceSlot >= 0) build.slots[static_cast<size_t>(entry.referenceSlot)] = Ref<Component>(c);
        const FieldStep* steps = steps_.data() + entry.firstStep;
        uint32_t i = 0;
        // The outer loop resumes after a step that throws, while the try stays outside the inner
        // loop. With three steps of which the second throws, i is 1 in the handler, becomes 2, and
        // the third step still runs. Without the ++i the same step would throw forever.
        while (i < entry.stepCount) {
            try {
                for (; i < entry.stepCount; ++i) {
                    const FieldStep& s = steps[i];
                    if (!s.field) {
                        c->setEnabled(s.enabled);
                    } else if (!s.field->apply(*c, *s.value)) {
                        log::error(label_, ": ", stepPlaces_[entry.firstStep + i], ": the value is refused");
                        // A value refused by apply() costs the whole object, whereas an exception,
                        // handled below, costs only that field.
                        usable = false;
                    }
                }
            } catch (const std::exception& e) {
                log::error(label_, ": ", stepPlaces_[entry.firstStep + i], ": ", e.what(), "; the default is kept");
                ++i;
            }
        }
    }
    if (!usable) return discard(index, o, build);
    // Children come last, so none are built under an object that was discarded. The result is
    // ignored on purpose: a child that is left out does not affect its parent or siblings.
    for (uint32_t k = 0; k < node.childCount; ++k) buildNode(children_[node.firstChild + k], o, build);
    return o;
}

bool Template::insideWorld(uint32_t index, const Object& o) const {
    // This is the position in the world, not the local one that keys() tested. With an unrotated
    // parent of scale 1 at x = 0.75 * kExtent, a child at local x = 0.5 * kExtent passes there but
    // lies at 1.25 * kExtent here. Only x and y count.
    const Vec3 p = o.transform().position();
    if (withinMagnitude(p.x, kExtent) && withinMagnitude(p.y, kExtent)) return true;
    log::error(label_, ": ", nodeTexts_[index].place, ": its place in the world (", p.x, ", ", p.y,
               ") is outside the world (up to ", kExtent, " each way)");
    return false;
}

// Inactive at once, so that nothing of it wakes or reaches the physics, and gone at the end of
// the frame; its id no longer resolves.
Object* Template::discard(uint32_t index, Object* o, Build& build) const {
    leaveOut(label_, nodeTexts_[index].place);
    o->setActive(false);
    build.world.destroy(o);
    // Until the end of the frame the object may still be found through its Ref, so the entry is
    // cleared by hand. Nothing below it needs this: its children are not built yet, and a prefab's
    // inner ids belong to another Build.
    for (Ref<Object>& id : build.ids)
        if (id.get() == o) id.reset();
    return nullptr;
}

void Template::applyKeys(const Node& node, Object& o, Build& build) const {
    const KeyStep* keys = keys_.data() + node.firstKey;
    for (uint32_t k = 0; k < node.keyCount; ++k) {
        const KeyStep& s = keys[k];
        switch (s.key) {
        case Key::Name: o.name = s.text; break;
        case Key::Tag: o.tag = s.text; break;
        // Recorded while the object is being built, for resolve() to look up afterwards.
        case Key::Id: build.ids[static_cast<size_t>(s.number)] = Ref<Object>(&o); break;
        case Key::Layer: o.setLayer(s.number); break;
        case Key::Active: o.setActive(s.flag); break;
        case Key::Position: o.transform().setLocalPosition(s.vec); break;
        case Key::Rotation: o.transform().setLocalRotation(s.vec.x); break;
        case Key::Scale: o.transform().setLocalScale(s.vec.xy()); break;
        }
    }
}

// Second pass: every object of the file exists now.
void Template::resolve(Build& build) const {
    if (references_.empty()) return;
    // The lookup gives null both for an id the file does not have and for one whose object was
    // left out; the field's set() receives this lookup through ctx.
    LoadContext ctx{label_, [this, &build](const std::string& id) -> Object* {
                        auto it = ids_.find(id);
                        return it == ids_.end() ? nullptr : build.ids[static_cast<size_t>(it->second)].get();
                    }};
    for (const Reference& r : references_) {
        Component* c = build.slots[static_cast<size_t>(r.slot)].get();
        // The slot is empty when the component was never attached, for instance because its object
        // or one above it was left out. There is nothing to set then, and the cause is already in
        // the log.
        if (!c) continue;
        std::string error;
        bool ok = false;
        // A throw counts as a failed set(), so one bad reference is logged and the remaining ones
        // are still resolved.
        try {
            ok = r.field->set(*c, r.value, ctx, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!ok) log::error(label_, ": ", r.place, ": ", error, "; left unset");
    }
}

}  // namespace engine
