// The house ads' panel as shipped: hidden until a video opens, then on top of everything with
// the recorded ride, a countdown that follows the video and a close button that closes it early;
// the film reads and lasts about as long as a video.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/render/Film.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFilm.h"
#include "engine/ui/UiText.h"
#include "game/ads/HouseAdPanel.h"

namespace game::test {
namespace {

TEST(HouseAdPanelContent, TheVideoShowsCountsDownAndClosesEarlyOnItsButton) {
    engine::log::Capture capture;
    engine::World world;
    auto& ui = world.module<engine::UiModule>();
    ui.setWindowSize(1280, 720);
    engine::Object* root = world.instantiate("Ads/HouseAdPanel", {0, 0, 0});
    ASSERT_TRUE(root);
    HouseAdPanel* panel = root->getComponent<HouseAdPanel>();
    ASSERT_TRUE(panel && panel->canvas && panel->film && panel->textCountdown);
    EXPECT_FALSE(panel->showing());
    EXPECT_GE(panel->canvas->getComponent<engine::Canvas>()->sortingOrder, 1000) << "above the game's canvases";

    auto screen = panel->screen();
    int closes = 0;
    screen->open(5, [&] { ++closes; });
    EXPECT_TRUE(panel->showing());
    EXPECT_EQ(panel->textCountdown->text, "Reward in 5");
    screen->progress(3.2);
    EXPECT_EQ(panel->textCountdown->text, "Reward in 4");
    EXPECT_FLOAT_EQ(panel->film->time, 1.8f);

    const engine::Film* film = panel->film->loaded();
    ASSERT_TRUE(film) << joined(errors(capture));
    EXPECT_GE(film->seconds(), 5.0f);
    EXPECT_GT(film->frames.front().draws.size(), 50u) << "a level, a bike and a rider";

    ASSERT_TRUE(ui.clickByName("btCloseVideo"));
    EXPECT_EQ(closes, 1);
    screen->close();
    EXPECT_FALSE(panel->showing());
    EXPECT_TRUE(errors(capture).empty()) << joined(errors(capture));
}

}  // namespace
}  // namespace game::test
