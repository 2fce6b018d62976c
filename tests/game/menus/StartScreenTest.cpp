// The start screen: the launch step, the start button, the earn-coins video and the no-video
// banner, on the shipped start scene.
#include "MenuFixture.h"

#include "engine/ui/UiSlider.h"

namespace game::test {
namespace {

class StartScreen : public MenuTest {};

// Watches the open panels on each frame of the launch, because a menu that flashed up for a moment
// would no longer show once the level is playing.
TEST_F(StartScreen, TheFirstLaunchPlaysTheUnlockedLevelWithTheRemoteValuesCopied) {
    launch();
    std::vector<std::string> seen;
    // Gives the launch at most 300 frames and stops as soon as a level plays, so a launch that
    // hangs fails at the assertion below instead of looping for ever.
    for (int i = 0; i < 300 && !playing(); ++i) {
        // The controller is fetched anew on each frame and may be null, as it exists only while
        // the start scene does.
        if (StartController* s = StartController::instance.get())
            for (const engine::Object* p : s->openPanels()) seen.push_back(p->name);
        frames(1);
    }
    ASSERT_TRUE(playing());
    // The flag reads false on a new store and true from here on. It is what makes the next launch
    // take the loading bar path.
    EXPECT_TRUE(Data::firstTimeInStart());
    EXPECT_EQ(Data::levelSelected(), 1);
    // "_" is the default of an order that was not written, so any other text shows that the copy
    // took place.
    EXPECT_NE(Data::Map_load_oder(), "_") << "the level order was copied before the level was chosen";
    for (const std::string& p : seen) EXPECT_EQ(p, "panelLoading") << "only the loading panel covers the menu";
}

TEST_F(StartScreen, LaterLaunchesShowTheLoadingBarForFourSecondsThenTheMenu) {
    // Marks the first launch as done, so this one goes to the menu and not straight into a level.
    Data::firstTimeInStart(true);
    launch();
    frames(2);
    ASSERT_TRUE(shown("panelLoading"));
    const float early = start().sliderLoadding->getValue();
    EXPECT_NEAR(early, 0.022f, 0.01f);
    // Together with the two frames above this is just over 3.5 seconds, still inside the four. The
    // 0.6 seconds further down take the total past four, when the panel must be gone.
    run(3.5f);
    EXPECT_TRUE(shown("panelLoading"));
    EXPECT_GT(start().sliderLoadding->getValue(), 0.8f);
    run(0.6f);
    EXPECT_FALSE(shown("panelLoading"));
    // Once the panel has closed, the bar is back at its starting value. The tolerance is tighter
    // than for the early reading, when the bar was already moving.
    EXPECT_NEAR(start().sliderLoadding->getValue(), 0.022f, 1e-4f);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(start().openPanels().empty());
}

TEST_F(StartScreen, TheStartButtonPlaysOnTheFirstSessionOrALiveStreamElseOpensTheList) {
    // The button plays when the session is 1 or the live flag is set. The four cases cover each
    // condition alone, both together and neither.
    struct Case { int session; bool live; bool plays; };
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{7, true, true}, Case{1, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "session " << c.session << ", live " << c.live);
        TearDown();
        SetUp();
        Data::levelUnlock(3);
        launchToMenu();
        // Set after the launch, so the button sees the values of this case whatever the launch
        // itself stored.
        Data::session(c.session);
        Data::Live_game_strem(c.live);
        ASSERT_TRUE(click("btStart"));
        EXPECT_EQ(playing(), c.plays);
        // Exactly one of the two outcomes may happen: a level plays or the list opens.
        EXPECT_EQ(shown("popupLevel"), !c.plays);
        if (c.plays) {
            // The level played is the highest unlocked one, 3 from the setup above.
            EXPECT_EQ(Data::levelSelected(), 3);
        }
    }
}

TEST_F(StartScreen, ComingBackFromALevelReopensTheListOrTheShopOnce) {
    // 1 asks for the level list and 2 for the shop. The menu sets the value back to 0 once it has
    // acted on it, so the next visit to the menu opens neither.
    Data::backToSelectLv(1);
    Data::countRevive(2);
    launchToMenu();
    EXPECT_TRUE(shown("popupLevel"));
    EXPECT_EQ(Data::backToSelectLv(), 0);
    EXPECT_EQ(Data::countRevive(), 0);
    TearDown();
    SetUp();
    Data::backToSelectLv(2);
    launchToMenu();
    EXPECT_TRUE(shown("panelShop"));
    EXPECT_EQ(Data::backToSelectLv(), 0);
}

TEST_F(StartScreen, AVideoPaysTheCoinsCountingUpFromTheBalance) {
    Data::countCoin(250);
    launchToMenu();
    // A video has to be loaded before the button is pressed. Otherwise the press leads to the
    // no-video banner and no coins.
    fillVideo();
    ASSERT_TRUE(click("btOpenPopupEarnCoin"));
    ASSERT_TRUE(shown("popupOpenEarnCoin"));
    EXPECT_EQ(text("textCoinEarnCoin"), "1000");
    ASSERT_TRUE(click("btWatchVideoToEarnCoin"));
    EXPECT_FALSE(shown("popupOpenEarnCoin"));
    ASSERT_EQ(services.shows, std::vector<std::string>{"screen_start,earn_coin"});
    services.lastAd->watchToTheEnd();  // the reward reaches the menu in the next frame
    std::vector<std::string> counted;
    for (int i = 0; i < 80; ++i) {
        // Keeps a text only when it differs from the last one, so frames in which the counter
        // stands still add no entry.
        if (counted.empty() || counted.back() != text("textCoin")) counted.push_back(text("textCoin"));
        frames(1);
    }
    // 1000 coins in steps of 20 are 50 steps, and with the starting 250 that makes 51 texts: 250,
    // 270, up to 1250. The 80 frames leave room for the reward to arrive first. The assertion also
    // guards counted[1] below.
    ASSERT_GE(counted.size(), 51u) << ::testing::PrintToString(counted);
    EXPECT_EQ(counted.front(), "250");
    EXPECT_EQ(counted[1], "270");
    EXPECT_EQ(counted.back(), "1250");
    EXPECT_EQ(Data::countCoin(), 1250);
}

TEST_F(StartScreen, WithoutAVideoTheBannerSlidesInOnceAndEachPressAsksForAVideo) {
    launchToMenu();
    engine::UiRect* banner = start().popupError.get();
    ASSERT_TRUE(banner);
    // Read before the banner moves, as the position it has to return to at the end.
    const float parked = banner->anchoredPosition.y;
    // The launch may have asked for videos of its own, so the test compares against this count and
    // not against zero.
    const size_t requestsBefore = services.requests.size();
    click("btOpenPopupEarnCoin");
    click("btWatchVideoToEarnCoin");
    // notMove stays true from the press until the banner has left again, which is how a second
    // press knows not to start another one.
    EXPECT_TRUE(start().notMove);
    run(1.3f);
    EXPECT_NEAR(banner->anchoredPosition.y, 0, 1);
    // Pressed again while the banner shows: no second banner, one more request.
    click("btOpenPopupEarnCoin");
    click("btWatchVideoToEarnCoin");
    EXPECT_EQ(services.requests.size(), requestsBefore + 2);
    EXPECT_TRUE(services.shows.empty());
    // 1.8 seconds after the first press the banner still stands at 0. The second press has not
    // restarted it either: 1.6 seconds later it is back where it was parked.
    run(0.5f);
    EXPECT_NEAR(banner->anchoredPosition.y, 0, 1) << "the banner waits a second before it leaves";
    run(1.6f);
    EXPECT_NEAR(banner->anchoredPosition.y, parked, 1);
    EXPECT_FALSE(start().notMove);
    EXPECT_EQ(Data::countCoin(), 0);
}

TEST_F(StartScreen, TheTestPanelOpensOnlyWithTheDeveloperSetting) {
    launchToMenu();
    EXPECT_FALSE(shown("OpenTool"));
    // Calls the handler directly, since the button is hidden. The handler has to check the setting
    // itself and not rely on the button being out of reach.
    start().OpenTool();
    EXPECT_FALSE(shown("panelToolTest"));
    TearDown();
    SetUp();
    // This launch needs its own options, so it takes the loading bar path of a later launch and
    // waits 4.5 seconds, past the four the bar takes.
    Data::firstTimeInStart(true);
    LaunchOptions tools;
    tools.devTools = true;
    launch(tools);
    run(4.5f);
    ASSERT_TRUE(click("OpenTool"));
    ASSERT_TRUE(shown("panelToolTest"));
    click("AddCoinT");
    click("UnlockLevel");
    EXPECT_EQ(Data::countCoin(), 60000);
    EXPECT_EQ(text("textCoin"), "60000");
    // Read raw, because Data::levelUnlock() limits its answer to the number of levels in the order
    // and could hide the stored 70.
    EXPECT_EQ(Data::getRawInt("levelUnlock", 0), 70);
}

TEST_F(StartScreen, LinksOpenOnlyWithASafeScheme) {
    launchToMenu();
    start().BtOpenURL("https://example.com/page?x=1");
    start().BtOpenURL("javascript:alert(1)");
    start().BtOpenURL("file:///etc/passwd");
    start().BtOpenURL("https://example.com/a b");
    start().BtOpenURL_Tarvo("market://details?id=other.game");
    // The list must match exactly, in order: the https and market addresses went out, while the
    // javascript and file schemes and the address with a space in it did not.
    EXPECT_EQ(links, (std::vector<std::string>{"https://example.com/page?x=1", "market://details?id=other.game"}));
    EXPECT_EQ(services.eventCount("click_on_tarvo"), 1);
}

}  // namespace
}  // namespace game::test
