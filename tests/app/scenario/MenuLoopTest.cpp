// Whole headless runs through the menus: the first launch plays level 1, a later one shows the
// loading bar and then the menu, and a player's loop by script: pick a level from the list,
// finish it, go back to the list, buy a coin skin in the shop and ride with it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {

class MenuLoop : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }
};

TEST_F(MenuLoop, TheFirstLaunchPlaysLevelOneAndTheNextShowsTheMenu) {
    scenario::GameRun run;
    auto first = run.seconds(3).go();
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.report["scene"], "Gameplay") << first.report.dump();
    EXPECT_EQ(first.report["levelName"], "A01");

    auto loading = run.seconds(2).go();
    EXPECT_EQ(loading.report["scene"], "Start") << loading.report.dump();
    EXPECT_EQ(loading.report["panel"], "panelLoading");

    auto menu = run.seconds(5).go();
    EXPECT_EQ(menu.report["scene"], "Start");
    EXPECT_EQ(menu.report["panel"], nullptr) << menu.report.dump();
    EXPECT_EQ(menu.report["menu"]["coinText"], std::to_string(menu.report["coins"].get<int>()));
}

TEST_F(MenuLoop, PickALevelFinishItGoBackBuyACoinSkinAndRideIt) {
    scenario::GameRun run;
    // Not the first launch, and not the first session: the start button opens the list.
    run.pref("firstTimePlay=int:1").pref("session=int:1").pref("coin=int:1000");
    // Each click waits until its button can be pressed.
    run.script("4.5 click btStart\n"
               "5 click 1\n"                     // level 1 from the list
               "5.2 down gas\n"
               "8 click ClosePopup\n"            // the new-skin offer of the finish, closed
               "8.5 click btNextLC\n"            // on to level 2
               "44 up gas\n"
               "45 click btPause\n"
               "45.5 click btBack\n"             // back to the list
               "46.5 click OnShopInSelectLevel\n"
               "47 click btCoinSkin\n"
               "47.5 click btUnlockRandom\n"
               "48 click btGet\n"
               "48.5 click BtOffShop\n"
               "49 click btStart\n"
               "49.5 click 1\n"
               "51 down gas\n")
        .seconds(56);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["scene"], "Gameplay") << r.report.dump();
    EXPECT_EQ(r.report["levelName"], "A01");
    EXPECT_EQ(r.report["levelUnlock"], 2) << "level 1 was finished";
    const int skin = std::stoi(r.report["nameBike"].get<std::string>());
    EXPECT_GE(skin, 6) << r.report.dump();
    EXPECT_LE(skin, 11) << "a coin skin was bought";
    EXPECT_EQ(r.report["bikeTemplate"], "Bike/Bike" + std::to_string(skin)) << "and is ridden";
    EXPECT_GT(r.report["bike"]["x"].get<double>(), 10.0) << "on gas";
    const int paid = r.report["coins"].get<int>() + 1500 - 1000;  // the finish's coins
    EXPECT_GE(paid, 500);
    EXPECT_LE(paid, 1500);
}

}  // namespace
