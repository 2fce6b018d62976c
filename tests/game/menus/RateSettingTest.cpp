// The settings panel's switches and links, and the rating popup's stars and store page.
#include "MenuFixture.h"

#include "game/menus/Rate.h"
#include "game/session/MusicBackground.h"

namespace game::test {
namespace {

// The rating is reached through real clicks on the start scene, by way of the settings panel, so a
// broken button or panel name fails here too. Stars are numbered from zero throughout: index 4 is
// the fifth star, and that is also the number logged on submit.
class RateSetting : public MenuTest {
protected:
    // Uses EXPECT because ASSERT can't return from a function with a result. The settings panel
    // must be gone once the rating shows.
    Rate& openRating() {
        launchToMenu();
        EXPECT_TRUE(click("Setting"));
        EXPECT_TRUE(click("OnRate"));
        EXPECT_TRUE(shown("PopupRate"));
        EXPECT_FALSE(shown("panelSetting"));
        return *find("PopupRate")->getComponent<Rate>();
    }
    // Reads the stars from left to right; any picture other than the lit sprite counts as dark.
    std::vector<bool> lit() {
        std::vector<bool> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(find("OnRateTapped" + std::to_string(i))->getComponent<engine::UiImage>()->image == "Sprites/star");
        return out;
    }
};

TEST_F(RateSetting, TheRatingOpensOnFiveStarsAndAGoodOneOpensTheStorePage) {
    Rate& rate = openRating();
    EXPECT_EQ(rate.star, 4);
    EXPECT_EQ(lit(), std::vector<bool>(5, true));
    ASSERT_TRUE(click("btSubmit"));
    EXPECT_EQ(links, std::vector<std::string>{"market://details?id=com.motoflip.game"});
    EXPECT_TRUE(Data::isRated());
    EXPECT_FALSE(shown("PopupRate"));
    ASSERT_TRUE(services.lastEvent("rate_submit"));
    EXPECT_EQ(services.lastEvent("rate_submit")->at("parameters").dump(), R"({"rate_star":4.0})");
}

TEST_F(RateSetting, ThreeStarsLightTheFirstThreeAndOpenNoStorePage) {
    openRating();
    ASSERT_TRUE(click("OnRateTapped2"));
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    // Tapping a lower star after a higher one must also put stars out, not only light them.
    click("OnRateTapped0");
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false, false}));
    click("OnRateTapped2");
    click("btSubmit");
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(services.lastEvent("rate_submit")->at("parameters").dump(), R"({"rate_star":2.0})");
    // A low rating still counts as rated; it only skips the store page.
    EXPECT_TRUE(Data::isRated());
}

TEST_F(RateSetting, LaterInTheStartSceneClosesTheRatingQuietly) {
    openRating();
    ASSERT_TRUE(click("btLate"));
    EXPECT_FALSE(shown("PopupRate"));
    EXPECT_EQ(services.eventCount("rate_notNow"), 0);
    EXPECT_FALSE(Data::isRated());
}

TEST_F(RateSetting, TheSwitchesMuteAndTheirTicksFollow) {
    launchToMenu();
    click("Setting");
    // A tick means the sound is on, whatever the object's name suggests: it shows while the switch
    // is not muted and goes when it is.
    EXPECT_TRUE(shown("imgVOffMusic"));
    EXPECT_TRUE(shown("imgVOffSound"));
    MusicBackground& music = *MusicBackground::instance;
    auto& clicks = *music.otherSound;
    ASSERT_TRUE(click("offSound"));
    EXPECT_TRUE(Data::muteSound());
    EXPECT_FALSE(shown("imgVOffSound"));
    EXPECT_TRUE(clicks.mute()) << "the press that mutes is itself silent: its click comes after the mute";
    ASSERT_TRUE(click("offMusic"));
    EXPECT_TRUE(Data::muteMusic());
    EXPECT_FALSE(shown("imgVOffMusic"));
    EXPECT_TRUE(music.musicSound->mute());
    click("offMusic");
    click("offSound");
    EXPECT_FALSE(Data::muteMusic());
    EXPECT_FALSE(Data::muteSound());
    EXPECT_TRUE(shown("imgVOffMusic"));
    EXPECT_FALSE(music.musicSound->mute());
    // The ticks show the stored switches each time the panel opens.
    Data::muteMusic(true);
    // The stored value was changed behind the open panel, so it is closed and opened again. Only
    // the music was muted, so its tick goes and the sound's stays.
    click("offSetting");
    click("Setting");
    EXPECT_FALSE(shown("imgVOffMusic"));
    EXPECT_TRUE(shown("imgVOffSound"));
}

TEST_F(RateSetting, ASwitchWithoutTheMusicPlayerStillStoresAndTicks) {
    launchToMenu();
    click("Setting");
    engine::destroy(&MusicBackground::instance->object());
    // A frame passes before the check, so that the destroyed player is gone from instance.
    frames(1);
    ASSERT_FALSE(MusicBackground::instance);
    click("offMusic");
    EXPECT_TRUE(Data::muteMusic());
    EXPECT_FALSE(shown("imgVOffMusic"));
}

TEST_F(RateSetting, ThePolicyOpensItsLink) {
    launchToMenu();
    click("Setting");
    ASSERT_TRUE(click("BtPolicie"));
    ASSERT_EQ(links.size(), 1u);
    // A search that may match only at position 0 is a prefix test, which leaves the rest of the
    // address free to change.
    EXPECT_EQ(links[0].rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace game::test
