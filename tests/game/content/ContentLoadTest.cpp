// Every shipped content file builds without a single error in the log, and the two scenes load.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/core/Object.h"

namespace moto::test {
namespace {

struct Folder {
    const char* name;
    size_t atLeast;  // files expected (a folder that went missing fails loudly)
};

void PrintTo(const Folder& f, std::ostream* os) { *os << "assets/" << f.name; }

class ContentLoad : public ::testing::TestWithParam<Folder> {};

TEST_P(ContentLoad, EveryFileInstantiatesWithoutAnError) {
    const Folder folder = GetParam();
    const auto files = resourcesIn(folder.name);
    ASSERT_GE(files.size(), folder.atLeast) << "assets/" << folder.name;
    mf::AudioModule::useSilent();
    for (const auto& path : files) {
        mf::World world;
        mf::log::Capture capture;
        mf::Object* o = world.content().instantiate(path, std::nullopt, std::nullopt, nullptr);
        EXPECT_TRUE(o) << path;
        EXPECT_TRUE(errors(capture).empty()) << path << ":\n" << joined(errors(capture));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentLoad,
                         ::testing::Values(Folder{"Bike", 18 + 18 * 6}, Folder{"Level", 4}, Folder{"Fx", 4},
                                           Folder{"UI", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentScenes, BothScenesLoadWithoutAnError) {
    mf::AudioModule::useSilent();
    for (const char* scene : {"Scenes/Start", "Scenes/Gameplay"}) {
        mf::World world;
        mf::log::Capture capture;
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
        order.append(l, l.find('/') + 1);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        mf::log::Capture capture;
        GameRun run(order, static_cast<int>(i) + 1);
        run.frames(30);
        EXPECT_EQ(run.world().sceneName(), "Gameplay") << levels[i];
        EXPECT_TRUE(run.world().findWithTag("bike")) << levels[i] << ": no bike spawned";
        EXPECT_TRUE(errors(capture).empty()) << levels[i] << ":\n" << joined(errors(capture));
    }
}

}  // namespace
}  // namespace moto::test
