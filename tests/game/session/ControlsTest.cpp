// The ride's interface: driving controls, pause and resume, the switches, flip texts.
#include "SessionFixture.h"

#include <functional>

#include "game/bike/newBikeController.h"

namespace game::test {
namespace {

// Calls the button handlers directly and checks what they reach: the clock in `seamless`, the
// bike's input, the visible parts of the canvas, the stored settings and the sounds. A bike is
// added once the scene is built, because the driving controls do nothing without one. While
// `bikeNotMove` is set, gas and brake presses are dropped but releases still pass. The sound tests
// rely on the order of the recorded plays, not only on their number.
class ControlsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        buildScene();
        frames(1);
        engine::Object* o = world().createObject("bike");
        bike = o->addComponent<newBikeController>();
    }
    newBikeController* bike = nullptr;
};

TEST_F(ControlsTest, PressesStartTheClockUnlessACarrierHoldsTheBike) {
    using Handler = std::function<void(GameController&)>;
    struct Case {
        const char* control;
        Handler press, release;
        bool ignoredWhileCarried;
    };
    // Gas and brake are dropped while the bike is carried; the two turning controls still work
    // then, and so still start the clock.
    const Case cases[] = {
        {"gas", [](GameController& g) { g.btGasDown(); }, [](GameController& g) { g.btGasUp(); }, true},
        {"brake", [](GameController& g) { g.btBrakeDown(); }, [](GameController& g) { g.btBrakeUp(); }, true},
        {"rotate", [](GameController& g) { g.btRotateClockwiseDown(); },
         [](GameController& g) { g.btRotateClockwiseUp(); }, false},
        {"turn back", [](GameController& g) { g.btTurnBackClockwiseDown(); },
         [](GameController& g) { g.btTurnBackClockwiseUp(); }, false},
    };
    for (bool carried : {false, true}) {
        for (const Case& c : cases) {
            // Each case needs a clock that has never started, so the fixture is rebuilt by hand.
            // The framework's own SetUp and TearDown enclose the whole loop, which keeps the calls
            // paired.
            TearDown();
            SetUp();
            game->bikeNotMove = carried;
            c.press(*game);
            // Carried gas gives true, so the clock must stay idle; carried rotate gives false, so
            // it must run.
            const bool ignored = carried && c.ignoredWhileCarried;
            EXPECT_EQ(seamless->TimeRunning, !ignored) << c.control << (carried ? " carried" : "");
            c.release(*game);
            run(0.5f);
            EXPECT_EQ(seamless->TimeRunning, !ignored) << c.control << ": a release never stops the clock";
        }
    }
}

TEST_F(ControlsTest, GasReachesTheBikeAfterTheEngineSound) {
    game->btGasDown();
    EXPECT_EQ(bike->input, -1);
    EXPECT_EQ(played("Sounds/BG_bike_gas"), 1);
    game->bikeNotMove = true;
    game->btGasUp();  // releases are never ignored
    EXPECT_EQ(bike->input, 0);
    // This press comes while the bike is carried: the input stays 0 and the sound count stays 1,
    // so the press is dropped as a whole and not just kept from the bike.
    game->btGasDown();
    EXPECT_EQ(bike->input, 0);
    EXPECT_EQ(played("Sounds/BG_bike_gas"), 1);
}

TEST_F(ControlsTest, WithoutABikeEveryControlDoesNothing) {
    // `bike` must not be used after this, so the checks below read only the clock and the sounds.
    world().destroy(&bike->object());
    frames(1);
    game->btGasDown();
    game->btBrakeDown();
    game->btRotateClockwiseDown();
    game->btTurnBackClockwiseDown();
    game->btGasUp();
    game->btBrakeUp();
    game->btRotateClockwiseUp();
    game->btTurnBackClockwiseUp();
    EXPECT_FALSE(seamless->TimeRunning);
    EXPECT_EQ(played("Sounds/BG_bike_gas"), 0);
}

TEST_F(ControlsTest, PauseHidesTheRideAndResumeBringsItBack) {
    // Muting the music alone makes the two ticks differ on the pause panel: the music tick must be
    // hidden and the sound tick shown, each following its own setting.
    Data::muteMusic(true);
    game->btPause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(shown(canvas->PanelPause));
    EXPECT_FALSE(shown(canvas->btPause));
    EXPECT_FALSE(shown(canvas->btRestart));
    EXPECT_FALSE(shown(canvas->ListBtControll));
    EXPECT_FALSE(shown(canvas->btTichmusic));
    EXPECT_TRUE(shown(canvas->btTichSound));
    game->btPlay();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(shown(canvas->PanelPause));
    EXPECT_TRUE(shown(canvas->btPause));
    EXPECT_TRUE(shown(canvas->btRestart));
    EXPECT_TRUE(shown(canvas->ListBtControll));
    // One click for the pause and one for the resume.
    EXPECT_EQ(played("Sounds/clickSound"), 2);
}

TEST_F(ControlsTest, SoundSwitchClicksAfterSwitching) {
    // Marks the place in the play record, so that playsSince() returns only what the switches
    // cause.
    const size_t before = playCount();
    game->offSound();  // off
    EXPECT_TRUE(player("otherSound").mute());
    EXPECT_TRUE(Data::muteSound());
    EXPECT_FALSE(shown(canvas->btTichSound));
    game->offSound();  // on again
    EXPECT_FALSE(Data::muteSound());
    EXPECT_TRUE(shown(canvas->btTichSound));
    EXPECT_FALSE(player("otherSound").mute());
    // Each click comes after its switch: unheard going off, heard coming on.
    EXPECT_EQ(playsSince(before), (std::vector<std::string>{"Sounds/clickSound (muted)", "Sounds/clickSound"}));
}

TEST_F(ControlsTest, MusicSwitchClicksFirst) {
    const size_t before = playCount();
    game->offMusic();
    EXPECT_TRUE(Data::muteMusic());
    EXPECT_TRUE(player("musicSound").mute());
    EXPECT_FALSE(shown(canvas->btTichmusic));
    game->offMusic();
    EXPECT_TRUE(shown(canvas->btTichmusic));
    EXPECT_FALSE(player("musicSound").mute());
    // Neither click is marked muted: this switch silences the music player and leaves the click
    // audible both ways.
    EXPECT_EQ(playsSince(before), (std::vector<std::string>{"Sounds/clickSound", "Sounds/clickSound"}));
}

TEST_F(ControlsTest, FlipTextsReplaceEachOtherAndEveryCreditCounts) {
    // The order of the children matters: the count comes first and the credit second, and the
    // checks below read them by index.
    writeAsset("UI/FlipText", {{"name", "FlipText"},
                               {"components", {{{"type", "UiRect"}}}},
                               {"children",
                                {{{"name", "Count"}, {"components", {{{"type", "UiText"}}}}},
                                 {{"name", "Credit"}, {"components", {{{"type", "UiText"}}}}}}}});
    game->textFlip = engine::PrefabRef{"UI/FlipText"};
    game->SetTextFlip(1);
    engine::Object* first = game->textF.get();
    ASSERT_TRUE(first);
    // The raw pointer cannot tell whether its object still exists; this reference turns false once
    // the object is destroyed.
    const engine::Ref<engine::Object> firstRef(first);
    EXPECT_EQ(first->parent(), canvasObject);
    EXPECT_EQ(first->children()[0]->getComponent<engine::UiText>()->text, "FLIP X 1");
    EXPECT_EQ(first->children()[1]->getComponent<engine::UiText>()->text, "- 0.2s");
    const engine::Vec2 at = first->getComponent<engine::UiRect>()->anchoredPosition;
    // Only the bounds of the position are checked: x from 320 to below 500, y from -215 to below
    // 215.
    EXPECT_GE(at.x, 320);
    EXPECT_LT(at.x, 500);
    EXPECT_GE(at.y, -215);
    EXPECT_LT(at.y, 215);
    run(1.0f);
    game->SetTextFlip(2);
    frames(1);
    EXPECT_FALSE(firstRef);  // replaced
    engine::Object* second = game->textF.get();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->children()[1]->getComponent<engine::UiText>()->text, "- 0.4s");
    // The credit is 0.2 s a flip and adds up across texts: 0.2 for the first and 0.4 for the
    // second give 0.6, although the first text was replaced.
    EXPECT_FLOAT_EQ(game->timeBonus, 0.6f);
    run(2.1f);
    EXPECT_FALSE(game->textF);  // gone after 2 s
}

TEST_F(ControlsTest, ShopShortcutLeavesForTheStartScene) {
    // Both values are set away from their cleared state first, so that the checks can see
    // OpenShop() reset them.
    seamless->touchCheckPoint = true;
    Data::countRevive(3);
    game->OpenShop();
    // btNextLevel() on the last level also leads to the start scene but stores 1, so the two ways
    // back stay distinct.
    EXPECT_EQ(Data::backToSelectLv(), 2);
    EXPECT_EQ(Data::countRevive(), 0);
    EXPECT_FALSE(seamless->touchCheckPoint);
    EXPECT_TRUE(player("bikeSound").mute());  // the ride's players go quiet for the start scene
    EXPECT_EQ(sceneAfterFrame(), 0);
}

TEST_F(ControlsTest, BackgroundPictureOfTheLevel) {
    LevelController::instance->setBG = 1;
    canvas->setPanelBG();
    EXPECT_EQ(canvas->panelBG->image, "Backgrounds/bg1");
    engine::log::Capture log;
    // No picture belongs to this number: the one set before stays in place and the number is
    // logged.
    LevelController::instance->setBG = 7;
    canvas->setPanelBG();
    EXPECT_EQ(canvas->panelBG->image, "Backgrounds/bg1");
    EXPECT_TRUE(log.contains("setBG 7"));
}

}  // namespace
}  // namespace game::test
