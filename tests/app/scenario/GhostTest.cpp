// The ghost of the best run: ridden again, at every clock time it stands where the best run's
// bike stood at that clock time; the switch in the store keeps it away.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"
#include "game/GameSetup.h"
#include "game/bike/newBikeController.h"
#include "game/replay/GhostRider.h"
#include "game/save/Data.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game in this process on the shipped content, stepped a frame at a time.
class LiveGame {
public:
    LiveGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-ghost-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = engine::Preferences::open(dir_);
        world_ = std::make_unique<engine::World>();
        engine::AudioModule::useSilent(true);
        world_->module<engine::AudioModule>();
        world_->module<engine::RenderModule>().setDrawingEnabled(false);
        world_->module<engine::UiModule>().setWindowSize(1920, 1080);
        game::LaunchOptions launch;
        launch.replaysDir = dir_ + "/replays";
        game::installGame(*world_, store_.get(), launch);
        game::Data::Map_load_oder("A01_A02_A03");
        game::Data::levelSelected(1);
        world_->loadSceneNow(0);
    }
    ~LiveGame() {
        world_.reset();
        game::uninstallGame();
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void frame() {
        float dt = kFrame;
        game::beforeFrame(dt);
        world_->frame(dt);
    }
    // Frames until the level's bike stands (a new one after a reload).
    bool waitForBike() {
        for (int i = 0; i < 600; ++i) {
            frame();
            if (game::LevelController::instance && game::newBikeController::instance) return true;
        }
        return false;
    }
    engine::UiModule& ui() { return world_->module<engine::UiModule>(); }

private:
    std::string dir_;
    std::unique_ptr<engine::Preferences> store_;
    std::unique_ptr<engine::World> world_;
};

struct Pose {
    float x = 0, y = 0, angle = 0;
};

Pose bikePose() {
    const engine::Transform& t = game::newBikeController::instance->object().transform();
    return {t.position().x, t.position().y, t.rotation()};
}

float clock() { return game::SeamlessData::instance->time; }
bool finished() { return game::GameController::instance && game::GameController::instance->isFinished; }

TEST(Ghost, RiddenAgainItStandsWhereTheBestRunWasAtEachClockTime) {
    engine::log::setQuiet(true);
    LiveGame game;
    ASSERT_TRUE(game.waitForBike());
    EXPECT_FALSE(game::GhostRider::instance);  // no best run yet

    // The best run: gas to the finish, the bike's pose kept at each clock time.
    std::map<float, Pose> best;
    ASSERT_TRUE(game.ui().pressByName("gas"));
    for (int i = 0; i < 60 * 60 && !finished(); ++i) {
        game.frame();
        if (!finished()) best[clock()] = bikePose();
    }
    ASSERT_TRUE(finished());
    for (int i = 0; i < 10; ++i) game.frame();
    game.ui().releaseByName("gas");

    // Again, with a start a second later, so that it is not the same ride frame for frame.
    game::GameController::instance->ActionAfterRestart();
    ASSERT_TRUE(game.waitForBike());
    game::GhostRider* ghost = game::GhostRider::instance.get();
    ASSERT_TRUE(ghost) << "the level has a best run: its ghost rides along";
    for (int i = 0; i < 60; ++i) game.frame();
    ASSERT_TRUE(game.ui().pressByName("gas"));
    int compared = 0;
    while (!finished() && compared < 60 * 60) {
        game.frame();
        if (finished() || !game::GhostRider::instance) break;
        // Past the best run's finish the ghost waits where that run finished.
        const auto at = clock() > best.rbegin()->first ? std::prev(best.end()) : best.find(clock());
        ASSERT_NE(at, best.end()) << "the clock counts the same way each ride: " << clock();
        const engine::Transform& t = game::GhostRider::instance->transform();
        ASSERT_EQ(t.position().x, at->second.x) << "at " << clock();
        ASSERT_EQ(t.position().y, at->second.y) << "at " << clock();
        ASSERT_EQ(t.rotation(), at->second.angle) << "at " << clock();
        ++compared;
    }
    EXPECT_GT(compared, 60 * 10);
    ASSERT_TRUE(finished());
    // The finish shows the gap to the best run.
    engine::Object& canvas = game::GameController::instance->canvasMain->object();
    engine::Object* gap = canvas.findDeep("GhostGap");
    ASSERT_TRUE(gap);
    const std::string text = gap->getComponentInChildren<engine::UiText>(true)->text;
    EXPECT_TRUE(text.rfind("+", 0) == 0 || text.rfind("\u2212", 0) == 0) << text;

    // Switched off, the next ride has no ghost.
    game::Data::showGhost(false);
    game::GameController::instance->ActionAfterRestart();
    ASSERT_TRUE(game.waitForBike());
    EXPECT_FALSE(game::GhostRider::instance);
    engine::log::setQuiet(false);
}

}  // namespace
