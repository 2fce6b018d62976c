// The skin offers of a finish: a rescue skin at the level the configuration names, else a
// skin to try; got or lent for a video, and the finish goes on when the popup closes.
#include "tests/game/session/SessionFixture.h"

#include "engine/services/LinkOpener.h"
#include "game/menus/Rate.h"
#include "game/save/ListDataBike.h"

namespace game::test {
namespace {

// Ten entries over three level names, so the rotation only repeats levels that SetUp has written
// and the list is long enough for the levels 5, 7 and 8 that the offer tests play.
constexpr const char* kTenLevels = "A01_A02_A03_A01_A02_A03_A01_A02_A03_A01";

class Offers : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        writeLevel("A01");
        writeLevel("A02");
        writeLevel("A03");
        writeAsset("View/Skin", {{"name", "Preview"}, {"components", {{{"type", "UiRect"}}}}});
        withOfferPopups = true;
    }
    // The unlock levels are fixed and read by position: the third entry, level 6, belongs to skin
    // index 2. Only the trial levels vary. The argument is pasted into the JSON unchanged, so it
    // must be a complete array, with "[]" for no trials.
    void offerConfig(const std::string& tries) {
        Data::Config_level_unlock_skin(R"({"DataUnlock":[{"levelUnlock":1},{"levelUnlock":3},{"levelUnlock":6},)"
                                       R"({"levelUnlock":10},{"levelUnlock":15},{"levelUnlock":20}],"DataTry":)" +
                                       tries + R"(,"coinRandomUnlock":1500})");
    }
    // Plays level n as the highest unlocked one, with the popups' buttons and preview in place.
    void playAndFinish(int n) {
        Data::Map_load_oder(kTenLevels);
        // The level played is also the highest unlocked one, so finishing it raises the unlocked
        // level by one. Playing 5 therefore reaches 6, and that new number is what the offers are
        // matched against.
        Data::levelUnlock(n);
        Data::levelSelected(n);
        buildScene();
        // The three members are overwritten on the second pass and end up pointing at the trial
        // popup's objects. Tests should reach buttons through the popup's own component instead.
        for (const auto* popup : {&canvas->popupNewSkin, &canvas->popupTrySkin}) {
            engine::Object* p = popup->get();
            p->setActive(true);  // wakes the component, as the finish's first showing does
            p->setActive(false);
            getNow = panel("btGetNow", true, p);
            get = panel("btGet", false, p);
            anchor = panel("viewPos", true, p);
            if (auto* offer = p->getComponent<PopupNewSkinInGame>()) {
                offer->btGetNow = getNow;
                offer->btGet = get;
                offer->viewPos = anchor;
                offer->textTop = text("textTop");
                // One entry for each skin index from 0 to 17, all naming the same small prefab, so
                // whichever skin is offered has a preview to show.
                offer->listBikeView.assign(18, engine::PrefabRef{"View/Skin"});
            }
            if (auto* offer = p->getComponent<PopupTrySkin>()) {
                offer->btGetNow = getNow;
                offer->btGet = get;
                offer->viewPos = anchor;
                offer->listBikeView.assign(18, engine::PrefabRef{"View/Skin"});
            }
        }
        frames(1);
        seamless->time = 25;
        game->timeL = 25;
        game->Finished();
        // Finished() does not put the result on screen within the call as far as the tests rely on
        // it; they look at popups and panels only after these 2.1 seconds.
        run(2.1f);
    }
    engine::Object* getNow = nullptr;
    engine::Object* get = nullptr;
    engine::Object* anchor = nullptr;
};

// Level 6 is both an unlock level and a configured trial level here, so the two offers compete and
// the test can show which one wins.
TEST_F(Offers, ReachingARescueSkinsLevelOffersItAndAVideoGivesItToRide) {
    offerConfig(R"([{"levelTrySkin":6}])");
    playAndFinish(5);
    ASSERT_EQ(Data::levelUnlock(), 6);
    ASSERT_TRUE(shown(canvas->popupNewSkin));
    PopupNewSkinInGame& offer = *PopupNewSkinInGame::instance;
    EXPECT_EQ(offer.indexBike, 2);
    EXPECT_EQ(textOf(offer.textTop), "New Skin");
    EXPECT_TRUE(offer.oldBikeView && offer.oldBikeView->parent() == offer.viewPos.get()) << "the preview is shown";
    EXPECT_FALSE(shown(canvas->popupTrySkin)) << "a new skin comes before a trial";
    EXPECT_FALSE(shown(canvas->PanelFinished));

    videoReady();
    // Asking only starts the video. The skin is checked after watchVideo, since the reward hangs
    // on the video being watched.
    offer.GetNow();
    EXPECT_EQ(services.shows.back(), "popupNewSkin,get_skin");
    watchVideo();
    EXPECT_TRUE(ListDataBike::load().bike[2].Unlock);
    EXPECT_EQ(Data::nameBike(), "2") << "the next ride uses it";
    EXPECT_EQ(textOf(offer.textTop), "You got a New Skin");
    EXPECT_FALSE(shown(offer.btGetNow));
    EXPECT_TRUE(shown(offer.btGet));
    EXPECT_EQ(services.eventCount("video_show_getskin"), 1);

    offer.ClosePopup();
    EXPECT_FALSE(shown(canvas->popupNewSkin));
    EXPECT_TRUE(shown(canvas->PanelFinished)) << "the finish goes on as without an offer";
}

// Level 6 is again a trial level and plenty of other skins are still locked, yet the trial popup
// stays away: a level that belongs to a rescue skin gives no trial even when that skin is already
// owned.
TEST_F(Offers, AnOwnedRescueSkinIsNotOfferedAndNoTrialTakesItsPlace) {
    ListDataBike owned;
    owned.bike[2].Unlock = true;
    ListDataBike::save(owned);
    offerConfig(R"([{"levelTrySkin":6}])");
    playAndFinish(5);
    EXPECT_FALSE(shown(canvas->popupNewSkin));
    EXPECT_FALSE(shown(canvas->popupTrySkin));
    EXPECT_TRUE(shown(canvas->PanelFinished));
}

TEST_F(Offers, ATrialNeedsTwoLockedSkins) {
    struct Case { int locked; bool offered; };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.locked);
        // Each case needs its own empty save and scene, so the fixture is restarted by hand; the
        // framework tears down the last one.
        TearDown();
        SetUp();
        ListDataBike list;
        for (auto& skin : list.bike) skin.Unlock = true;
        // Locks skin 7 alone in the first case and skins 7 and 8 in the second, leaving the rest
        // owned.
        for (int i = 0; i < c.locked; ++i) list.bike[static_cast<size_t>(7 + i)].Unlock = false;
        ListDataBike::save(list);
        offerConfig(R"([{"levelTrySkin":8}])");
        // Finishing 7 reaches 8, which is a trial level but not one of the unlock levels 1, 3, 6,
        // 10, 15 and 20, so no new-skin offer gets in the way.
        playAndFinish(7);
        EXPECT_EQ(shown(canvas->popupTrySkin), c.offered);
        EXPECT_EQ(shown(canvas->PanelFinished), !c.offered);
        if (c.offered) {
            const int index = PopupTrySkin::instance->index;
            // The trial skin is drawn at random from the locked ones, so either index is right.
            EXPECT_TRUE(index == 7 || index == 8) << index;
        }
    }
}

TEST_F(Offers, ATrialLentAtAFinishLastsUntilTheNextFinish) {
    offerConfig(R"([{"levelTrySkin":8}])");
    playAndFinish(7);
    ASSERT_TRUE(shown(canvas->popupTrySkin));
    PopupTrySkin& offer = *PopupTrySkin::instance;
    // Kept as a copy, because the second playAndFinish builds another scene and the popup behind
    // the reference belongs to the first.
    const int lent = offer.index;
    ASSERT_FALSE(ListDataBike::load().bike[static_cast<size_t>(lent)].Unlock);
    videoReady();
    offer.TryNow();
    EXPECT_EQ(services.shows.back(), "popup_try_skin,try_skin");
    watchVideo();
    // The trial is stored as the skin's index in text form, with "_" for none. Lending sets
    // TrySkin and leaves Unlock alone.
    EXPECT_EQ(Data::nameSkinTry(), std::to_string(lent));
    EXPECT_TRUE(ListDataBike::load().bike[static_cast<size_t>(lent)].TrySkin);
    EXPECT_EQ(services.lastEvent("try_skin")->at("parameters").at("name_skin"),
              ListDataBike::load().bike[static_cast<size_t>(lent)].name);
    EXPECT_EQ(services.eventCount("video_show_tryskin"), 1);
    EXPECT_TRUE(shown(offer.btGet));
    offer.ClosePopup();
    EXPECT_TRUE(shown(canvas->PanelFinished));

    // The next level is ridden on the lent skin; its finish ends the trial.
    offerConfig("[]");
    // Reaches level 9, which is neither an unlock level nor a trial level, so no new offer can
    // hide that the old trial has ended.
    playAndFinish(8);
    EXPECT_EQ(Data::nameSkinTry(), "_");
    EXPECT_FALSE(ListDataBike::load().bike[static_cast<size_t>(lent)].TrySkin);
}

TEST_F(Offers, WithoutAVideoTheNoticeShowsAndThePopupStays) {
    // An empty trial list does not matter here: level 6 alone brings up the new-skin popup. No
    // video is prepared, so the request must fail over to the notice.
    offerConfig("[]");
    playAndFinish(5);
    ASSERT_TRUE(shown(canvas->popupNewSkin));
    PopupNewSkinInGame::instance->GetNow();
    EXPECT_TRUE(game->notMove) << "the no-video notice is on its way";
    EXPECT_EQ(services.requests.back(), "popupNewSkin");
    EXPECT_TRUE(shown(canvas->popupNewSkin));
    EXPECT_FALSE(ListDataBike::load().bike[2].Unlock);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The rating popup at a finish: both of its buttons go on to the finish panel.
class FinishRating : public Offers {
protected:
    // Builds the popup by hand and lets the finish of level 100 show it. The checks inside do not
    // stop a caller, so each one asserts the returned pointer before using it; the component still
    // belongs to the popup.
    Rate* ratingAtTheHundredthLevel() {
        Data::Map_load_oder(kTenLevels);
        offerConfig("[]");
        Data::levelSelected(100);
        buildScene();
        engine::Object* popup = panel("panelRate", false);
        panel("btLate", true, popup)->addComponent<engine::UiButton>();
        popup->addComponent<Rate>();
        canvas->panelRate = popup;
        frames(1);
        seamless->time = 25;
        game->timeL = 25;
        game->Finished();
        run(2.1f);
        EXPECT_TRUE(shown(canvas->panelRate));
        EXPECT_FALSE(shown(canvas->PanelFinished));
        return popup->getComponent<Rate>();
    }
};

TEST_F(FinishRating, LaterGoesOnToTheFinishPanelAndIsLogged) {
    Rate* rate = ratingAtTheHundredthLevel();
    ASSERT_TRUE(rate);
    rate->btLate();
    EXPECT_FALSE(shown(canvas->panelRate));
    EXPECT_TRUE(shown(canvas->PanelFinished));
    // At a finish, Later is logged; the same button in the start scene logs nothing.
    EXPECT_EQ(services.eventCount("rate_notNow"), 1);
    EXPECT_FALSE(Data::isRated());
}

TEST_F(FinishRating, ASubmitAlsoGoesOnToTheFinishPanel) {
    std::vector<std::string> links;
    // Records the address and reports success, so nothing is opened for real.
    engine::links::setOpener([&](const std::string& url) {
        links.push_back(url);
        return true;
    });
    Rate* rate = ratingAtTheHundredthLevel();
    ASSERT_TRUE(rate);
    rate->btSubmit();
    // The opener holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    engine::links::setOpener({});
    EXPECT_TRUE(Data::isRated());
    EXPECT_TRUE(shown(canvas->PanelFinished));
    EXPECT_EQ(links.size(), 1u);
    EXPECT_EQ(services.eventCount("rate_notNow"), 0);
}

}  // namespace
}  // namespace game::test
