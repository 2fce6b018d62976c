/*
 * Finds and reads the shipped levels and rides, and builds longer levels out of them. The level
 * order is read once and serves both the list of levels and the lookup of their numbers.
 * repeatLevel() measures how far the ground reaches from its first to its last point, then lays
 * copies of the scenery end to end at that distance, giving each copy its own ids. TempFolder
 * holds such a level as a file for as long as the object lives, so that the game can load it by
 * path. Content that cannot be read or parsed ends the process with code 2.
 */
#include "bench/support/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Content.h"
#include "game/session/LevelOrder.h"

namespace bench {

using nlohmann::json;

std::string levelOrder() {
    // The file is read on the first call only; later calls return the same string.
    static const std::string order = [] {
        const std::string path = engine::Content::assetRoot() + "/config/remote_config.json";
        std::ifstream in(path);
        // With exceptions off, a missing or broken file gives a discarded value, which fails the
        // is_object() test below. That test comes first, so the iterator is not read for such a
        // document.
        const json doc = json::parse(in, nullptr, false);
        auto it = doc.is_object() ? doc.find("map_load_oder") : doc.end();
        if (!doc.is_object() || it == doc.end() || !it->is_string() || it->get<std::string>().find('_') == std::string::npos) {
            std::fprintf(stderr, "%s: expected a level order under 'map_load_oder'\n", path.c_str());
            std::exit(2);
        }
        return it->get<std::string>();
    }();
    return order;
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    // Keeps the order but drops entries that are not level names, so an index in this list need
    // not match levelNumber(), which counts every entry.
    for (const std::string& name : game::splitLevelOrder(levelOrder()))
        if (game::isLevelName(name)) names.push_back(name);
    return names;
}

int levelNumber(const std::string& name) {
    const std::vector<std::string> order = game::splitLevelOrder(levelOrder());
    auto it = std::find(order.begin(), order.end(), name);
    // In "A01_A02_A03", A02 is at offset 1 and gets number 2. A name listed twice gets its first
    // position.
    return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

std::string rideOf(const std::string& name) {
    const std::string path = std::string(MOTOFLIP_RIDES_DIR) + "/" + name + ".script";
    std::error_code ec;
    // The error_code overload does not throw on a missing file; the empty result stands for a
    // level without a ride.
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

json loadContent(const std::string& resourcePath) {
    const std::string path = engine::Content::resolvePath(resourcePath);
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "%s is not valid JSON\n", path.c_str());
        std::exit(2);
    }
    return doc;
}

namespace {

// A member array of an object, or an empty one.
const json& items(const json& o, const char* key) {
    // Static, so that the reference returned for a missing array outlives the call.
    static const json none = json::array();
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : none;
}

// A 2D transform summed up from the root: scale first, then rotation in degrees, then translation.
// then() steps down to a child, and apply() takes a local point to the root's space.
struct Place {
    double x = 0, y = 0, rotation = 0, sx = 1, sy = 1;
    Place then(const json& o) const {
        double lx = 0, ly = 0;
        if (auto p = o.find("position"); p != o.end() && p->is_array() && p->size() >= 2) {
            lx = (*p)[0].get<double>();
            ly = (*p)[1].get<double>();
        }
        const double r = rotation * M_PI / 180, c = std::cos(r), s = std::sin(r);
        Place out = *this;
        // The child's position is placed with the parent's rotation and scale; the child's own
        // come in only below. With a parent at (10, 0), turned 90 degrees and scaled by 2, a child
        // at (3, 0) lands at (10, 6).
        out.x = x + (lx * sx) * c - (ly * sy) * s;
        out.y = y + (lx * sx) * s + (ly * sy) * c;
        if (auto rot = o.find("rotation"); rot != o.end() && rot->is_number()) out.rotation += rot->get<double>();
        if (auto sc = o.find("scale"); sc != o.end() && sc->is_array() && sc->size() >= 2) {
            out.sx *= (*sc)[0].get<double>();
            out.sy *= (*sc)[1].get<double>();
        }
        return out;
    }
    std::pair<double, double> apply(double px, double py) const {
        const double r = rotation * M_PI / 180, c = std::cos(r), s = std::sin(r);
        return {x + (px * sx) * c - (py * sy) * s, y + (px * sx) * s + (py * sy) * c};
    }
};

// The first and last point (by x) of every edge chain below `o`.
void groundEnds(const json& o, const Place& parent, std::pair<double, double>& first, std::pair<double, double>& last,
                bool& any) {
    const Place here = parent.then(o);
    for (const json& c : items(o, "components")) {
        if (c.value("type", "") != "EdgeCollider" || !c.contains("points")) continue;
        for (const json& p : c["points"]) {
            auto w = here.apply(p[0].get<double>(), p[1].get<double>());
            // The first point found sets both ends. any is shared through the recursion, so later
            // chains widen the same range, and a tie in x keeps the earlier point.
            if (!any || w.first < first.first) first = w;
            if (!any || w.first > last.first) last = w;
            any = true;
        }
    }
    for (const json& child : items(o, "children")) groundEnds(child, here, first, last, any);
}

void collectIds(const json& o, std::set<std::string>& ids) {
    if (auto id = o.find("id"); id != o.end() && id->is_string()) ids.insert(id->get<std::string>());
    for (const json& child : items(o, "children")) collectIds(child, ids);
}

// Every string that names one of `ids` gets the suffix (ids and references alike).
void renameIds(json& value, const std::set<std::string>& ids, const std::string& suffix) {
    if (value.is_string()) {
        // Only a whole match counts: with id "g7" and suffix "_2", "g7" becomes "g7_2" while "g7b"
        // stays. Object keys are not touched.
        if (ids.count(value.get<std::string>())) value = value.get<std::string>() + suffix;
    } else if (value.is_array() || value.is_object()) {
        for (auto& item : value) renameIds(item, ids, suffix);
    }
}

void shift(json& o, double dx, double dy) {
    double x = 0, y = 0, z = 0;
    if (auto p = o.find("position"); p != o.end() && p->is_array() && p->size() >= 2) {
        x = (*p)[0].get<double>();
        y = (*p)[1].get<double>();
        if (p->size() > 2) z = (*p)[2].get<double>();
    }
    // A missing position counts as the origin, and z is kept or set to 0: [3, 4] moved by (10, 0)
    // becomes [13, 4, 0].
    o["position"] = json::array({x + dx, y + dy, z});
}

json copyShifted(const json& o, double dx, double dy, int k) {
    json out = o;
    std::set<std::string> ids;
    // Only ids inside the copied object are collected, so references to objects outside it keep
    // pointing to the originals.
    collectIds(out, ids);
    std::string suffix("_");
    suffix += std::to_string(k);
    renameIds(out, ids, suffix);
    shift(out, dx, dy);
    return out;
}

// Returns a pointer into doc, which must therefore outlive it. Without a filled "objects" array
// the document itself is the root.
json* rootOf(json& doc) {
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty())
        return &doc["objects"][0];
    return &doc;
}

}  // namespace

json repeatLevel(const json& level, int copies) {
    json doc = level;
    json& root = *rootOf(doc);
    std::pair<double, double> first{}, last{};
    bool any = false;
    for (const json& child : root["children"])
        if (child.value("name", "") == "Ground") groundEnds(child, Place{}.then(root), first, last, any);
    // Without ground points there is no distance to repeat at, so the level comes back unchanged,
    // as it does for fewer than two copies.
    if (!any || copies < 2) return doc;
    // The step that puts the first ground point of one copy on the last of the copy before. Ground
    // from (-5, 0) to (95, 2) gives a step of (100, 2).
    const double dx = last.first - first.first, dy = last.second - first.second;

    json children = json::array();
    for (const json& child : root["children"]) {
        const std::string name = child.value("name", "");
        if (name == "CameraRig" || name == "LevelController" || name == "Spawn" || name == "WallStart") {
            children.push_back(child);
        } else if (name == "Finish" || name == "WallEnd") {
            json moved = child;
            // The end moves to the last copy: 10 copies at a step of (100, 2) shift it by (900,
            // 18).
            shift(moved, dx * (copies - 1), dy * (copies - 1));
            children.push_back(moved);
        } else if (name == "Background") {
            // Far layers move with the camera by `follow`: their scenery repeats at the part of
            // the travel they do not follow.
            json background = child;
            for (json& layer : background["children"]) {
                double fx = 1, fy = 1;
                for (const json& c : items(layer, "components"))
                    if (c.value("type", "") == "BackdropLayer" && c.contains("follow")) {
                        fx = c["follow"][0].get<double>();
                        fy = c["follow"][1].get<double>();
                    }
                // A layer that follows fully on both axes stays as it is, and so does one without
                // a follow value, through the defaults of 1. With fx = 0.8 and dx = 100, copy 3 of
                // a part is shifted by 3 * 100 * 0.2 = 60.
                if (fx >= 1 && fy >= 1) continue;
                json parts = json::array();
                for (const json& part : items(layer, "children"))
                    for (int k = 0; k < copies; ++k)
                        parts.push_back(k == 0 ? part : copyShifted(part, k * dx * (1 - fx), k * dy * (1 - fy), k));
                layer["children"] = parts;
            }
            children.push_back(background);
        } else {
            // Copy 0 keeps its ids, so references from the objects that are kept once still find
            // their targets.
            for (int k = 0; k < copies; ++k) children.push_back(k == 0 ? child : copyShifted(child, k * dx, k * dy, k));
        }
    }
    // Assigned only after the loop, which was still walking the old array.
    root["children"] = children;
    return doc;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(2);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor. Paths
    // returned by write() are of no use after this.
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& name, const json& content) const {
    return writeText(name, content.dump());
}

std::string TempFolder::writeText(const std::string& name, const std::string& text) const {
    const std::string path = path_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the text is
    // written out before the path is returned.
    std::ofstream(path) << text;
    return path;
}

}  // namespace bench
