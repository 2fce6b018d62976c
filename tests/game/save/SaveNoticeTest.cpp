// The "progress not saved" notice shows while the store keeps writes it could not save, and goes
// once they have landed.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/save/Data.h"
#include "game/save/SaveNotice.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

// No file may grow while `body` runs: every write that needs room fails, as on a full disk.
template <class F>
void withFullDisk(F body) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &full);
    body();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

using test::SaveStoreTest;

TEST_F(SaveStoreTest, TheNoticeShowsWhileWritesWaitToBeSaved) {
    engine::World world;
    engine::Object* root = world.createObject("SaveNotice");
    engine::Object* badge = world.createObject("notice", root);
    auto* notice = root->addComponent<SaveNotice>();
    notice->notice = badge;
    world.frame(0.02f);
    EXPECT_FALSE(badge->activeSelf());

    withFullDisk([&] {
        Data::listSkinUnlock(std::string(200000, 'x'));
        world.frame(0.02f);
        EXPECT_TRUE(badge->activeSelf());
        EXPECT_EQ(Data::listSkinUnlock().size(), 200000u) << "the game reads what it wrote";
    });
    world.frame(0.02f);
    EXPECT_TRUE(badge->activeSelf()) << "nothing has tried again yet";
    Data::countCoin(10);  // the next write takes the kept one with it
    world.frame(0.02f);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(store().pendingWrites(), 0u);
    SaveNotice::instance.reset();
}

}  // namespace
}  // namespace game
