// The skin shop on the shipped start scene: the tab each selection opens, the markers, the
// rescue tab's controls and notice, get and try by video, and the random coin skin.
#include "MenuFixture.h"

#include "game/menus/SetUnlock.h"
#include "game/menus/ShopController.h"
#include "game/save/ListDataBike.h"

namespace game::test {
namespace {

// Unlock levels go by position, so skin 3 needs level 10. The price of 500 for a random coin skin
// is what the coin tests reckon with.
constexpr const char* kLevels =
    R"({"DataUnlock":[{"levelUnlock":1},{"levelUnlock":3},{"levelUnlock":6},{"levelUnlock":10},)"
    R"({"levelUnlock":15},{"levelUnlock":20}],"DataTry":[{"levelTrySkin":3}],"coinRandomUnlock":500})";

// Twenty entries, to match the highest unlock level in kLevels.
constexpr const char* kTwentyLevels = "A01_A02_A03_A04_A05_A01_A02_A03_A04_A05_A01_A02_A03_A04_A05_A01_A02_A03_A04_A05";

// Skins are addressed by index across three tabs: 0 to 5 rescue, 6 to 11 coin, 12 to 17 premium.
// The helpers read the shop from its scene: a marker is moved by giving it another parent, and
// since a skin button is named after its index, the parent's name says which skin is marked.
class Shop : public MenuTest {
protected:
    // Saved skins, coins and the ridden or tried skin must be stored before this call for the
    // opening tab to follow them. The unlocked level can be set afterwards, since tapping a skin
    // looks it up.
    void openShop() {
        Data::Config_level_unlock_skin(kLevels);
        launchToMenu();
        Data::Config_level_unlock_skin(kLevels);  // the remote copy replaced it at the launch
        Data::Map_load_oder(kTwentyLevels);       // room for the levels the skins need
        ASSERT_TRUE(click("BtOnShop"));
        ASSERT_TRUE(ShopController::instance);
    }
    ShopController& shop() { return *ShopController::instance; }
    engine::Object* skin(int i) { return shop().skinButton(i); }
    std::string parentOf(const engine::Ref<engine::Object>& marker) {
        engine::Object* o = marker.get();
        return o && o->parent() ? o->parent()->name : "<none>";
    }
    std::string previewAnchor() {
        engine::Object* o = shop().oldBikeView.get();
        return o && o->parent() ? o->parent()->name : "<none>";
    }
    std::string previewName() { return shop().oldBikeView ? shop().oldBikeView->name : "<none>"; }
    // The lock is the button's second child. Its own flag is read, because a button in a closed
    // tab is hidden as a whole and would make every lock look absent.
    bool lockShown(int i) { return skin(i)->children()[1]->activeSelf(); }
};

TEST_F(Shop, AFreshInstallOwnsTheStartingAndPremiumSkinsAndOpensOnTheRiddenOne) {
    openShop();
    EXPECT_EQ(services.eventCount("open_shop"), 1);
    EXPECT_TRUE(shop().tabOpen(ShopController::Tab::Rescue));
    EXPECT_EQ(parentOf(shop().imgV), "0");
    EXPECT_EQ(parentOf(shop().focus), "0");
    EXPECT_EQ(previewAnchor(), "imgViewBike");
    EXPECT_EQ(text("textCoinNomal"), "0");
    // A button shows its lock as designed until its tab first opens.
    for (const char* tab : {"btRescueKin", "btCoinSkin", "btPremiumSkin"}) click(tab);
    // Expects a lock on 1 to 11 only: 0 is the starting skin, and the premium ones from 12 up are
    // owned from the install.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(lockShown(i), i != 0 && i < 12) << i;
}

TEST_F(Shop, EachTabSetsUpForTheRiddenAndTheTriedSkin) {
    struct Case { const char* ridden; const char* tried; const char* tab; const char* tick; const char* focus;
                  const char* anchor; const char* preview; };
    // A trial decides the tab ahead of the ridden skin: riding 14 while trying 7 opens the coin
    // tab. There the focus falls on 6, the tab's first skin, and no tick is visible, whereas a
    // rescue skin on trial gets both markers itself.
    const Case cases[] = {
        {"0", "_", "rescue", "0", "0", "imgViewBike", "BikeView0"},
        {"8", "_", "coin", "8", "8", "imgViewBikeC", "BikeView8"},
        {"14", "_", "premium", "14", "14", "imgViewBikeP", "BikeView14"},
        {"0", "3", "rescue", "3", "3", "imgViewBike", "BikeView3"},   // a rescue skin on trial
        {"14", "7", "coin", "<none>", "6", "imgViewBikeC", "BikeView6"}, // a coin skin on trial
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ridden " << c.ridden << ", tried " << c.tried);
        TearDown();
        SetUp();
        ListDataBike owned;
        // The row that rides 8 needs it owned; 0 and 14 are owned already.
        owned.bike[8].Unlock = true;
        if (std::string(c.tried) != "_") owned.bike[static_cast<size_t>(std::stoi(c.tried))].TrySkin = true;
        ListDataBike::save(owned);
        Data::nameBike(c.ridden);
        Data::nameSkinTry(c.tried);
        openShop();
        const std::string tab = shop().tabOpen(ShopController::Tab::Rescue) ? "rescue"
                                : shop().tabOpen(ShopController::Tab::Coin) ? "coin" : "premium";
        EXPECT_EQ(tab, c.tab);
        // The tick may still hang on a button in a closed tab, so it counts only if all its
        // parents are active too.
        const bool tickShown = shop().imgV && shop().imgV->activeInHierarchy();
        EXPECT_EQ(tickShown ? parentOf(shop().imgV) : "<none>", c.tick);
        EXPECT_EQ(parentOf(shop().focus), c.focus);
        EXPECT_EQ(previewAnchor(), c.anchor);
        EXPECT_EQ(previewName(), c.preview);
    }
}

TEST_F(Shop, ALockedRescueSkinShowsTheLevelItNeedsOrTheGetButton) {
    struct Case { int unlocked; bool notice, tryButton, getButton; };
    // Skin 3 needs level 10: 7 falls short and gets the notice with the trial button, 10 is just
    // enough for the get button, and 12 is past it.
    for (const Case c : {Case{7, true, true, false}, Case{10, false, false, true}, Case{12, false, false, true}}) {
        SCOPED_TRACE(c.unlocked);
        TearDown();
        SetUp();
        openShop();
        // Set after the shop has opened and before the tap, which is when the skin's controls are
        // chosen.
        Data::levelUnlock(c.unlocked);
        ASSERT_TRUE(click("3"));  // rescue skin 3 needs level 10
        EXPECT_EQ(shop().index, 3);
        EXPECT_EQ(shop().lvUS, 10);
        EXPECT_EQ(shown("viewTextUnlockSkin"), c.notice);
        EXPECT_EQ(shown("btTrySkin"), c.tryButton);
        EXPECT_EQ(shown("btGetSkin"), c.getButton);
        if (c.notice) {
            EXPECT_EQ(text("textUnlockSkin"), "Unlock at Level 10");
        }
        EXPECT_EQ(parentOf(shop().focus), "3");
        EXPECT_EQ(previewName(), "BikeView3");
        EXPECT_EQ(Data::nameBike(), "0") << "a locked skin is only focused";
    }
}

TEST_F(Shop, GettingARescueSkinByVideoSelectsItAndShowsItAsNew) {
    openShop();
    // Exactly the level skin 3 needs, so the get button appears instead of the trial.
    Data::levelUnlock(10);
    fillVideo();
    click("3");
    ASSERT_TRUE(click("btGetSkin"));
    ASSERT_EQ(services.shows.back(), "shop,get_skin");
    watchVideo();
    EXPECT_TRUE(ListDataBike::load().bike[3].Unlock);
    EXPECT_EQ(Data::nameBike(), "3");
    EXPECT_FALSE(lockShown(3));
    EXPECT_FALSE(shown("btGetSkin"));
    EXPECT_EQ(parentOf(shop().imgV), "3");
    ASSERT_TRUE(shown("popupNewBike"));
    engine::Object* anchor = find("viewPos");
    ASSERT_TRUE(anchor && !anchor->children().empty());
    // The newest preview is the last child of the anchor.
    EXPECT_EQ(anchor->children().back()->name, "BikeView3");
    // Names count from one and indices from zero, so index 3 is logged as RescueSkin4.
    EXPECT_EQ(services.lastEvent("get_skin")->at("parameters").at("name_skin"), "RescueSkin4");
    EXPECT_EQ(services.eventCount("video_show_getskin"), 1);
    ASSERT_TRUE(click("btGet"));
    EXPECT_FALSE(shown("popupNewBike"));
}

TEST_F(Shop, ATrialKeepsTheRiddenSkinUntilAnOwnedOneIsTapped) {
    openShop();
    // Below the level 10 that skin 3 needs, so a trial is offered.
    Data::levelUnlock(2);
    fillVideo();
    click("3");
    ASSERT_TRUE(click("btTrySkin"));
    watchVideo();
    EXPECT_EQ(Data::nameSkinTry(), "3");
    // The trial is kept beside the ridden skin and doesn't replace it, so there is something to go
    // back to.
    EXPECT_EQ(Data::nameBike(), "0");
    EXPECT_TRUE(ListDataBike::load().bike[3].TrySkin);
    EXPECT_EQ(parentOf(shop().imgTry), "3");
    EXPECT_TRUE(skin(3)->getComponent<SetUnlock>()->tring);
    EXPECT_EQ(services.lastEvent("try_skin")->at("parameters").at("name_skin"), "RescueSkin4");
    EXPECT_EQ(services.eventCount("video_show_tryskin"), 1);
    click("btPremiumSkin");
    // Skin 15 is owned from the install, so a tap selects it at once and ends the trial.
    click("15");
    EXPECT_EQ(Data::nameBike(), "15");
    EXPECT_EQ(Data::nameSkinTry(), "_");
}

TEST_F(Shop, ARandomCoinSkinCostsItsPriceAndIsRidden) {
    struct Case { int coins; bool buys; };
    // 300 is short of the price and must stay 300; 500 is the exact price and must be enough,
    // leaving 0.
    for (const Case c : {Case{300, false}, Case{500, true}}) {
        SCOPED_TRACE(c.coins);
        TearDown();
        SetUp();
        Data::countCoin(c.coins);
        // A trial is already running, so the purchase has something to clear.
        Data::nameSkinTry("3");
        openShop();
        click("btCoinSkin");
        EXPECT_EQ(text("textCoinUnlockSkin"), "500");
        // The button takes the press even when the coins fall short; the refusal shows only in
        // what follows.
        ASSERT_TRUE(click("btUnlockRandom"));
        const ListDataBike list = ListDataBike::load();
        int owned = 0, chosen = -1;
        // Counts over the coin range because the skin is drawn at random: exactly one must be
        // owned after a purchase, whichever it is.
        for (int i = 6; i <= 11; ++i)
            if (list.bike[static_cast<size_t>(i)].Unlock) {
                ++owned;
                chosen = i;
            }
        EXPECT_EQ(owned, c.buys ? 1 : 0);
        EXPECT_EQ(Data::countCoin(), c.buys ? 0 : 300);
        EXPECT_EQ(shown("popupNewBike"), c.buys);
        if (!c.buys) continue;
        EXPECT_EQ(Data::nameBike(), std::to_string(chosen));
        EXPECT_EQ(Data::nameSkinTry(), "_");
        EXPECT_EQ(parentOf(shop().imgV), std::to_string(chosen));
        EXPECT_EQ(text("textCoinNomal"), "0");
        EXPECT_EQ(services.lastEvent("unlock_random_skin")->at("parameters").at("name_skin"),
                  list.bike[static_cast<size_t>(chosen)].name);
    }
}

TEST_F(Shop, OnceTheLastCoinSkinIsBoughtTheCoinButtonsGo) {
    ListDataBike owned;
    // Leaves 11 as the only locked coin skin, so the random draw has one possible result, and 900
    // coins less 500 leave 400.
    for (int i = 6; i <= 10; ++i) owned.bike[static_cast<size_t>(i)].Unlock = true;
    ListDataBike::save(owned);
    Data::countCoin(900);
    openShop();
    click("btCoinSkin");
    ASSERT_TRUE(click("btUnlockRandom"));
    EXPECT_TRUE(ListDataBike::load().bike[11].Unlock);
    EXPECT_EQ(Data::nameBike(), "11");
    click("btGet");
    // Goes to another tab and back, so the coin tab is set up again and finds nothing left to
    // sell.
    click("btRescueKin");
    click("btCoinSkin");
    EXPECT_FALSE(shown("btUnlockRandom"));
    EXPECT_FALSE(shown("btEarnCoin"));
    EXPECT_EQ(Data::countCoin(), 400);
}

TEST_F(Shop, CoinsByVideoCountUpInTheShopThenAreKept) {
    Data::countCoin(100);
    openShop();
    click("btCoinSkin");
    fillVideo();
    ASSERT_TRUE(click("btEarnCoin"));
    EXPECT_EQ(services.shows.back(), "shop,earn_coin");
    watchVideo();
    // The balance counts up over time: it has already left 100 here and reaches 1100 within the
    // 1.2 seconds that follow.
    EXPECT_NE(text("textCoinNomal"), "100");
    run(1.2f);
    EXPECT_EQ(text("textCoinNomal"), "1100");
    EXPECT_EQ(Data::countCoin(), 1100);
    click("BtOffShop");
    // The menu has a balance text of its own, which must be up to date once the shop closes.
    EXPECT_EQ(text("textCoin"), "1100");
}

}  // namespace
}  // namespace game::test
