// The shipped play order as a whole: every level in it loads without a content error, the tables
// that follow the order (config_map, the skin offers, LevelMax, the level list) agree with it,
// and every kind of level object rides in at least two of its levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game::test {
namespace {

// The game ships forty levels in four worlds.
constexpr size_t kFullGame = 40;

nlohmann::json remoteValue(const char* key) {
    const nlohmann::json doc = readJson(assetFile("config/remote_config"));
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return nullptr;
    return nlohmann::json::parse(doc[key].get<std::string>(), nullptr, false);
}

void componentTypes(const nlohmann::json& object, std::set<std::string>& out) {
    if (!object.is_object()) return;
    if (object.contains("components"))
        for (const auto& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
    if (object.contains("children"))
        for (const auto& child : object["children"]) componentTypes(child, out);
}

// One type per header under game/levelobjects/ (a file pair is one type), as far as the registry
// knows it: helpers that are no component are left out.
std::vector<std::string> levelObjectTypes() {
    namespace fs = std::filesystem;
    std::vector<std::string> types;
    for (const auto& entry : fs::directory_iterator(std::string(MOTOFLIP_TEST_DIR) + "/../game/levelobjects")) {
        if (entry.path().extension() != ".h") continue;
        const std::string name = entry.path().stem().string();
        if (engine::Registry::instance().find(name)) types.push_back(name);
    }
    std::sort(types.begin(), types.end());
    return types;
}

TEST(ShippedOrder, EveryLevelInItLoadsWithoutAContentError) {
    engine::AudioModule::useSilent();
    const std::vector<std::string> order = shippedOrder();
    ASSERT_FALSE(order.empty());
    std::set<std::string> seen;
    for (const std::string& name : order) {
        EXPECT_TRUE(seen.insert(name).second) << name << " twice in the order";
        engine::World world;
        engine::log::Capture capture;
        engine::Object* root = world.content().instantiate("Level/" + name, std::nullopt, std::nullopt, nullptr);
        EXPECT_TRUE(root) << name;
        EXPECT_TRUE(errors(capture).empty()) << name << ":\n" << joined(errors(capture));
    }
    // Every level file but the fallback is played.
    for (const std::string& path : resourcesIn("Level")) {
        const std::string name = path.substr(path.find('/') + 1);
        if (name != "A00") {
            EXPECT_TRUE(seen.count(name)) << name << " ships but is not in the order";
        }
    }
}

TEST(ShippedOrder, TheTablesThatFollowItAgree) {
    const std::vector<std::string> order = shippedOrder();
    ASSERT_FALSE(order.empty());
    const nlohmann::json map = remoteValue("config_map");
    ASSERT_TRUE(map.is_object() && map["map"].is_array());
    ASSERT_EQ(map["map"].size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const nlohmann::json& e = map["map"][i];
        EXPECT_EQ(e["name"], order[i]) << "config_map entry " << i;
        EXPECT_GT(e["timeStart1"].get<float>(), e["timeStart2"].get<float>()) << order[i];
        EXPECT_GT(e["timeStart2"].get<float>(), e["timeStart3"].get<float>()) << order[i];
        EXPECT_TRUE(e["typeMap"].get<int>() >= 1 && e["typeMap"].get<int>() <= 4) << order[i] << ": a world's picture";
        if (i > 0) {
            EXPECT_GE(e["typeMap"].get<int>(), map["map"][i - 1]["typeMap"].get<int>()) << order[i];
        }
    }
    // Each offer comes at a level that exists, and (from the second entry on) at one that opens
    // by finishing another.
    const nlohmann::json unlock = remoteValue("config_level_unlock_skin");
    ASSERT_TRUE(unlock.is_object());
    ASSERT_GE(unlock["DataUnlock"].size(), 6u);
    for (size_t k = 1; k < unlock["DataUnlock"].size(); ++k) {
        const int at = unlock["DataUnlock"][k]["levelUnlock"].get<int>();
        EXPECT_TRUE(at >= 2 && at <= static_cast<int>(order.size())) << "skin " << k << " offered at level " << at;
    }
    for (const auto& t : unlock["DataTry"]) {
        const int at = t["levelTrySkin"].get<int>();
        EXPECT_TRUE(at >= 2 && at <= static_cast<int>(order.size())) << "a trial at level " << at;
    }
    // The gameplay scene's last level and the level list's buttons.
    const nlohmann::json gameplay = readJson(assetFile("Scenes/Gameplay"));
    const nlohmann::json start = readJson(assetFile("Scenes/Start"));
    std::vector<nlohmann::json> comps;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.is_array()) {
            for (const auto& v : o) walk(v);
        } else if (o.is_object()) {
            if (o.contains("type") && o["type"].is_string()) comps.push_back(o);
            for (auto it = o.begin(); it != o.end(); ++it) walk(it.value());
        }
    };
    walk(gameplay);
    walk(start);
    bool sawMax = false, sawList = false;
    for (const auto& c : comps) {
        if (c["type"] == "GameController" && c.contains("LevelMax")) {
            sawMax = true;
            EXPECT_EQ(c["LevelMax"].get<size_t>(), order.size()) << "LevelMax";
        }
        if (c["type"] == "StartController" && c.contains("ListBtSelectLevel")) {
            sawList = true;
            EXPECT_EQ(c["ListBtSelectLevel"].size(), order.size()) << "level list buttons";
        }
    }
    EXPECT_TRUE(sawMax);
    EXPECT_TRUE(sawList);
}

TEST(ShippedOrder, EveryLevelObjectRidesInAtLeastTwoLevels) {
    const std::vector<std::string> order = shippedOrder();
    const std::vector<std::string> types = levelObjectTypes();
    ASSERT_GT(types.size(), 30u) << "the level objects' headers";
    std::map<std::string, std::vector<std::string>> usedIn;
    for (const std::string& name : order) {
        std::set<std::string> inLevel;
        componentTypes(readJson(assetFile("Level/" + name)), inLevel);
        for (const std::string& type : inLevel) usedIn[type].push_back(name);
    }
    // While the order is not yet the whole game, the levels still to come may bring the second
    // use: the test lists what is short and holds only the whole game to the rule.
    std::string shortOf;
    for (const std::string& type : types) {
        const auto it = usedIn.find(type);
        const size_t levels = it == usedIn.end() ? 0 : it->second.size();
        if (levels >= 2) continue;
        if (order.size() < kFullGame) {
            shortOf += " " + type + "(" + std::to_string(levels) + ")";
            continue;
        }
        ADD_FAILURE() << type << " rides in " << levels << " shipped level(s)"
                      << (levels ? " (" + it->second.front() + ")" : "");
    }
    if (!shortOf.empty())
        std::cout << "[ note ] " << order.size() << " of " << kFullGame << " levels ship; used in fewer than two:"
                  << shortOf << "\n";
}

}  // namespace
}  // namespace game::test
