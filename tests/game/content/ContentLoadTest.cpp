// Every shipped content file builds without a single error in the log, and the two scenes load.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/core/Object.h"

namespace game::test {
namespace {

struct Folder {
    const char* name;
    // The bound is a minimum, so new files can join a folder without a change here, while a loss
    // of files below it fails the test.
    size_t atLeast;  // files expected (a folder that went missing fails loudly)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Folder. Without it a failing case would print the struct as raw bytes.
void PrintTo(const Folder& f, std::ostream* os) { *os << "assets/" << f.name; }

class ContentLoad : public ::testing::TestWithParam<Folder> {};

TEST_P(ContentLoad, EveryFileInstantiatesWithoutAnError) {
    const Folder folder = GetParam();
    const auto files = resourcesIn(folder.name);
    // resourcesIn turns a directory error into a short or empty list, not a failure. The count is
    // checked first because the loop below would pass without testing a thing on an empty list.
    ASSERT_GE(files.size(), folder.atLeast) << "assets/" << folder.name;
    engine::AudioModule::useSilent();
    for (const auto& path : files) {
        // A new world and a new capture for each file keep one file's objects and error lines from
        // being counted against the next.
        engine::World world;
        engine::log::Capture capture;
        engine::Object* o = world.content().instantiate(path, std::nullopt, std::nullopt, nullptr);
        EXPECT_TRUE(o) << path;
        EXPECT_TRUE(errors(capture).empty()) << path << ":\n" << joined(errors(capture));
    }
}

// The search is recursive, so "Bike" also takes in Bike/Debris: 18 templates plus six debris
// prefabs for each skin gives 18 + 108 = 126 files. The folder name becomes part of the test name,
// where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ContentLoad,
                         ::testing::Values(Folder{"Bike", 18 + 18 * 6}, Folder{"Level", 4}, Folder{"Fx", 4},
                                           Folder{"UI", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures, sounds, skeletons and prefabs named anywhere in the content exist (a missing one
// would only show when drawn or played).
void collectPaths(const nlohmann::json& j, const std::string& key, std::vector<std::pair<std::string, std::string>>& out) {
    // The key travels down with the recursion only so that a failure can say which field held the
    // bad path.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) collectPaths(it.value(), it.key(), out);
    } else if (j.is_array()) {
        // Array elements have no key of their own and inherit the array's: {"clips": ["Sounds/a",
        // "Sounds/b"]} gives two pairs, both under "clips".
        for (const auto& v : j) collectPaths(v, key, out);
    } else if (j.is_string()) {
        // Numbers, booleans and nulls match no branch and are dropped.
        out.emplace_back(key, j.get<std::string>());
    }
}

// One match is enough: a sound may be there as .wav or as .ogg. The extensions carry their own
// dot.
bool fileExists(const std::string& resource, std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions)
        if (std::filesystem::exists(engine::Content::assetRoot() + "/" + resource + ext)) return true;
    return false;
}

TEST(ContentReferences, EveryNamedPictureSoundAndPrefabExists) {
    std::vector<std::string> files;
    for (const char* folder : {"Bike", "Level", "Fx", "UI", "Scenes"})
        for (const auto& r : resourcesIn(folder)) files.push_back(r);
    size_t checked = 0;
    for (const auto& file : files) {
        std::vector<std::pair<std::string, std::string>> strings;
        collectPaths(readJson(assetFile(file)), "", strings);
        for (const auto& [key, value] : strings) {
            const std::string folder = value.substr(0, value.find('/'));
            // Names, tags and other plain words have no slash and are not paths. For them substr
            // above returned the whole string, which is not used.
            if (value.find('/') == std::string::npos) continue;
            if (folder == "Sprites") {
                EXPECT_TRUE(fileExists(value, {".png"})) << file << " " << key << ": " << value;
            } else if (folder == "Sounds" || folder == "Music") {
                EXPECT_TRUE(fileExists(value, {".wav", ".ogg"})) << file << " " << key << ": " << value;
            } else if (folder == "Bike" || folder == "Fx" || folder == "UI" || folder == "Level" || folder == "Anim") {
                EXPECT_TRUE(fileExists(value, {".json"})) << file << " " << key << ": " << value;
            } else {
                // An unknown first segment is skipped before the counter, so checked holds only
                // the strings that were really looked up on disk.
                continue;
            }
            ++checked;
        }
    }
    // Guards against a pass on nothing, for example if the folders were empty or their paths took
    // another form.
    EXPECT_GT(checked, 100u);
}

TEST(ContentScenes, BothScenesLoadWithoutAnError) {
    engine::AudioModule::useSilent();
    for (const char* scene : {"Scenes/Start", "Scenes/Gameplay"}) {
        engine::World world;
        engine::log::Capture capture;
        EXPECT_TRUE(world.content().loadScene(scene)) << scene;
        EXPECT_FALSE(world.roots().empty()) << scene;
        EXPECT_TRUE(errors(capture).empty()) << scene << ":\n" << joined(errors(capture));
    }
}

// The game itself from scene 0: each shipped level (and the fallback) plays its first seconds
// in the gameplay scene, with the bike spawned, and nothing goes to the log as an error.
TEST(ContentScenes, EveryLevelStartsInTheGameplaySceneWithoutAnError) {
    const auto levels = resourcesIn("Level");
    std::string order;
    for (const auto& l : levels) {
        if (!order.empty()) order += '_';
        // Appends what follows the slash: "Level/A01" adds "A01", and the loop builds
        // "A01_A02_...", the underscore form that shippedOrder splits.
        order.append(l, l.find('/') + 1);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        // The capture opens before the game is built, so errors from the set-up and from the start
        // scene count too.
        engine::log::Capture capture;
        // Levels are numbered from 1. The order string was built from the same sorted list, so
        // number i + 1 is the level at levels[i] and the messages name the right one.
        GameRun run(order, static_cast<int>(i) + 1);
        EXPECT_TRUE(run.untilRide()) << levels[i];
        run.frames(30);
        EXPECT_EQ(run.world().sceneName(), "Gameplay") << levels[i];
        EXPECT_TRUE(run.world().findWithTag("bike")) << levels[i] << ": no bike spawned";
        EXPECT_TRUE(errors(capture).empty()) << levels[i] << ":\n" << joined(errors(capture));
    }
}

}  // namespace
}  // namespace game::test
