// The lucky wheel: the weighted draw, the wheel's motion frame by frame, the payout and the
// refill of won skins, and the 12-hour countdown across closing the popup and quitting.
#include "MenuFixture.h"

#include "game/menus/LocalClock.h"
#include "game/menus/SpinPopup.h"
#include "game/menus/SpinRecords.h"
#include "game/save/ListDataBike.h"

namespace game::test {
namespace {

// The wheel's countdown depends on the time of day, so the fixture puts its own clock in place of
// the real one and a test lets time pass by changing now. Weights are set directly on the popup to
// force a result, and the spin is then run frame by frame to its end.
class Spin : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The clock reads the member on each call, so a change to now takes effect at once. It
        // captures the fixture, which is why TearDown takes it out again.
        localclock::setNowForTests([this] { return now; });
    }
    void TearDown() override {
        localclock::setNowForTests({});
        MenuTest::TearDown();
    }
    SpinPopup& open() {
        // Launches only when no start scene is up, so a second call reopens the popup in the same
        // scene.
        if (!StartController::instance) launchToMenu();
        EXPECT_TRUE(click("OpenPopupSpin"));
        return *SpinPopup::instance;
    }
    // Turns the wheel to its end; the frames it took.
    int spinToTheEnd(SpinPopup& spin) {
        int n = 0;
        // The cap keeps a wheel that never stops from hanging the test; the longest spin measured
        // below takes 576 frames.
        while (spin.rotate && n < 2000) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Restarting the fixture inside a test does not reset this value, which does no harm because
    // only differences count.
    std::time_t now = 1'700'000'000;
};

// The weights are added up in order and the first sum above x gives the index. With 35, 12, 25 the
// sums are 35, 47, 72: 46.9 is under 47 and gives index 1, while 47 itself is not and moves on to
// 2. If no sum is above x, index 5 is the answer, also when all weights are zero.
TEST(SpinDraw, TheWeightsAreWalkedInOrderAndTheLastIndexTakesWhatIsLeft) {
    struct Case { std::vector<float> weights; float x; int index; };
    const Case cases[] = {
        {{10, 0, 0, 0, 0, 0}, 0, 0},
        {{10, 0, 0, 0, 0, 0}, 9.999f, 0},
        {{10, 0, 0, 0, 0, 0}, 10, 5},  // x = S passes no test
        {{0, 0, 0, 0, 0, 0}, 0, 5},
        {{1, 1, 1, 1, 1, 1}, 2.5f, 2},
        {{35, 12, 25, 12, 8, 8}, 46.9f, 1},
        {{35, 12, 25, 12, 8, 8}, 47, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SpinPopup::ChooseRandom(c.weights, c.x), c.index) << c.x;
}

TEST_F(Spin, TheDrawSetsTheRewardAndTheAngleItStopsAt) {
    SpinPopup& spin = open();
    spin.percentRewards = {10, 0, 0, 0, 0, 0};
    // The argument is a fraction of the total weight: 0.5 of 10 is 5, which falls in the first
    // segment. Rewards count from one, and each stops the wheel at 60 degrees times its number.
    spin.CheckHasReward(0.5f);
    EXPECT_EQ(spin.rewardId, 1);
    EXPECT_FLOAT_EQ(spin.angleStop, 60);
    // A draw of exactly 1 lands on the total itself, so the last segment takes it although its
    // weight is 0.
    spin.CheckHasReward(1.0f);
    EXPECT_EQ(spin.rewardId, 6);
    EXPECT_FLOAT_EQ(spin.angleStop, 360);
    spin.percentRewards = {0, 0, 0, 0, 0, 0};
    spin.CheckHasReward(0.3f);
    EXPECT_EQ(spin.rewardId, 6);
}

TEST_F(Spin, TheWheelSpeedsUpReturnsToZeroAndSlowsToItsSegment) {
    // Frames in all, and the frames that turn it while it slows down; the last frame of the
    // spin only completes it.
    struct Case { int reward, slowing, total; };
    for (const Case c : {Case{1, 562, 576}, Case{6, 538, 552}, Case{3, 552, 566}}) {
        SCOPED_TRACE(c.reward);
        SpinPopup& spin = open();
        spin.percentRewards.assign(6, 0);
        // A single weight of 1 puts the 0.5 draw inside the wanted segment, which fixes the
        // result.
        spin.percentRewards[static_cast<size_t>(c.reward - 1)] = 1;
        spin.CheckHasReward(0.5f);
        ASSERT_EQ(spin.rewardId, c.reward);
        spin.rotate = true;
        int speeding = 0, returning = 0, slowing = 0, total = 0;
        while (spin.rotate && total < 2000) {
            // The phase flags are read before the step, and the step is called directly rather
            // than through frames, so that each step can be counted for the phase it started in.
            const bool wasSpeeding = !spin.rotationEffectBegin, wasSlowing = spin.rotationRoundEnd;
            const float before = spin.wheelAngle();
            spin.LuckySpinRotation();
            ++total;
            // A step counts as speeding up only if the phase is still on afterwards; the one that
            // ends it falls to the returning count.
            if (wasSpeeding && !spin.rotationEffectBegin) ++speeding;
            else if (!wasSlowing) ++returning;
            else if (spin.wheelAngle() != before) ++slowing;
        }
        EXPECT_EQ(speeding, 9);
        EXPECT_EQ(returning, 4);
        EXPECT_EQ(slowing, c.slowing);
        // The phases add up with one step to spare: 9 + 4 + 562 is 575, and the completing step,
        // which does not move the wheel, makes 576.
        EXPECT_EQ(total, c.total);
        // Brings the target into one turn, so reward 6 rests at 0 and not at 360.
        const float rest = std::fmod(60.0f * c.reward, 360.0f);
        float past = rest - spin.wheelAngle();  // turning clockwise lowers the angle
        // For a target of 0 the wheel may stand at 359.95, which gives -359.95; adding a turn
        // yields the true overshoot of 0.05.
        if (past < -180) past += 360;
        EXPECT_GE(past, 0);
        EXPECT_LT(past, 0.1f);
        spin.Close();
    }
}

TEST_F(Spin, TheFirstOpeningIsFreeAndTheSpinStartsTheTwelveHours) {
    Data::countCoin(10);
    SpinPopup& spin = open();
    EXPECT_TRUE(Data::firstOpenSpin());
    EXPECT_TRUE(spin.isFreeTurn);
    EXPECT_EQ(text("textTimer"), "00:00:00");
    // All the weight is on segment 1, so whatever is drawn, the payout is coinRewards[0].
    spin.percentRewards = {1, 0, 0, 0, 0, 0};  // the first coin segment
    ASSERT_TRUE(click("btnFree"));
    EXPECT_TRUE(spin.rotate);
    EXPECT_FALSE(find("btnFree")->getComponent<engine::UiButton>()->interactable());
    spinToTheEnd(spin);
    EXPECT_EQ(Data::countCoin(), 10 + spin.coinRewards[0]);
    EXPECT_EQ(text("textCoinSpin"), std::to_string(10 + spin.coinRewards[0]));
    EXPECT_FALSE(spin.isFreeTurn);
    // Twelve hours are 43200 seconds, and the first tick comes at once, so 43199 shows.
    EXPECT_EQ(text("textTimer"), "11:59:59");
    EXPECT_TRUE(find("btnFree")->getComponent<engine::UiButton>()->interactable());
    run(1.0f);
    EXPECT_EQ(text("textTimer"), "11:59:58");
    spin.Close();
    EXPECT_EQ(text("textCoin"), std::to_string(10 + spin.coinRewards[0])) << "the menu's balance after the wheel";
}

TEST_F(Spin, TheCountdownGoesOnWhileClosedAndAfterAQuit) {
    struct Case { int away; bool free; const char* timer; };
    // With 5000 seconds left, 6000 away use them all up and the turn is free. 1000 away leave
    // 4000, shown after the first tick as 3999, or 01:06:39. Going back 50 takes nothing off, so
    // 4999 shows as 01:23:19.
    for (const Case c : {Case{6000, true, "00:00:00"}, Case{1000, false, "01:06:39"}, Case{-50, false, "01:23:19"}}) {
        SCOPED_TRACE(c.away);
        TearDown();
        SetUp();
        Data::firstOpenSpin(true);
        Data::secondsQuitSpin(5000);
        SpinPopup& spin = open();
        ASSERT_FALSE(spin.isFreeTurn);
        EXPECT_EQ(spin.timeStop, 4999);  // the countdown ticks at once
        // Undoes the first tick, so the sums in the cases start from a round 5000.
        spin.timeStop = 5000;
        click("Close");
        EXPECT_FALSE(shown("popupSpin"));
        EXPECT_EQ(Data::secondsQuitSpin(), 5000);
        now += c.away;                             // a clock set back counts no time away
        SpinPopup& again = open();
        EXPECT_EQ(again.isFreeTurn, c.free);
        EXPECT_EQ(text("textTimer"), c.timer);
        // The quit date is emptied once it has been counted, so the same absence can't be taken
        // off twice. The fallback "x" tells an emptied entry from one that was never stored.
        EXPECT_EQ(Data::getRawString("dateQuit", "x"), "");
    }
    // Quitting with the popup open keeps the countdown as closing does.
    SpinPopup& spin = open();
    world().quit();
    EXPECT_EQ(Data::secondsQuitSpin(), spin.timeStop);
    EXPECT_EQ(Data::getRawString("dateQuit", ""), localclock::format(now));
}

TEST_F(Spin, AWonSkinIsOwnedAndItsSlotTakesAnotherLockedSkin) {
    Data::firstOpenSpin(true);
    // With no seconds left the turn is free, so the spin needs no video.
    Data::secondsQuitSpin(0);
    SpinPopup& spin = open();
    ASSERT_EQ(spin.indexBike3, 6);  // the default slots: 2, 4, 6
    spin.percentRewards = {0, 0, 0, 1, 0, 0};  // segment 4: the skin of slot 2
    click("btnFree");
    spinToTheEnd(spin);
    EXPECT_TRUE(ListDataBike::load().bike[6].Unlock);
    EXPECT_EQ(Data::nameBike(), "0") << "a won skin is not ridden";
    // The refill must be locked and differ from the skins of the two other slots, or the wheel
    // would offer something owned or the same skin twice.
    const int refill = spin.indexBike3;
    EXPECT_NE(refill, 6);
    EXPECT_FALSE(ListDataBike::load().bike[static_cast<size_t>(refill)].Unlock);
    EXPECT_NE(refill, spin.indexBike1);
    EXPECT_NE(refill, spin.indexBike2);
    // The new choice is saved too, not only held by the open popup.
    EXPECT_EQ(ListDataBikeSpin::load().bike[2].index, refill);
    // The next win on that segment pays the new skin.
    spin.isFreeTurn = true;
    click("btnFree");
    spinToTheEnd(spin);
    EXPECT_TRUE(ListDataBike::load().bike[static_cast<size_t>(refill)].Unlock);
}

TEST_F(Spin, AnOwnedSkinOnTheWheelIsReplacedAtTheOpening) {
    ListDataBike owned;
    // Only the first slot's skin is owned, so that slot changes and the other two keep 4 and 6.
    owned.bike[2].Unlock = true;
    ListDataBike::save(owned);
    SpinPopup& spin = open();
    EXPECT_NE(spin.indexBike1, 2);
    EXPECT_FALSE(owned.bike[static_cast<size_t>(spin.indexBike1)].Unlock);
    EXPECT_NE(spin.indexBike1, 0) << "the slot fields were 0 when the candidates were taken";
    EXPECT_EQ(spin.indexBike2, 4);
    EXPECT_EQ(spin.indexBike3, 6);
    // The replaced skin's picture must go when the new one is put in.
    EXPECT_EQ(find("Slot6")->children().size(), 1u) << "the slot shows one picture";
}

TEST_F(Spin, ASpinForAVideoLeavesTheCountdownAlone) {
    Data::firstOpenSpin(true);
    Data::secondsQuitSpin(3000);
    launchToMenu();
    fillVideo();
    SpinPopup& spin = open();
    ASSERT_FALSE(spin.isFreeTurn);
    ASSERT_TRUE(click("btnFree"));
    EXPECT_EQ(services.shows.back(), "popup_spin,_");
    watchVideo();
    EXPECT_TRUE(spin.rotate);
    spinToTheEnd(spin);
    // The countdown runs on through the video and the spin, so a few seconds are gone; a restart
    // would have put it back near 43200.
    EXPECT_LT(spin.timeStop, 3000);
    EXPECT_GT(spin.timeStop, 2980);
}

TEST_F(Spin, WithoutAVideoTheBannerShowsAndAVideoIsAskedFor) {
    Data::firstOpenSpin(true);
    // Time is left, so the turn isn't free, and no video is filled in: the press can only show the
    // notice and ask for one.
    Data::secondsQuitSpin(3000);
    SpinPopup& spin = open();
    click("btnFree");
    EXPECT_FALSE(spin.rotate);
    EXPECT_TRUE(start().notMove);
    EXPECT_EQ(services.requests.back(), "popup_spin");
}

TEST_F(Spin, AShortOrBrokenConfigurationKeepsTheBuiltInValues) {
    struct Case { const char* config; std::vector<int> coins; std::vector<float> weights; };
    // Coin amounts come from the second, fourth and sixth rows, so six rows numbered 1 to 6 give
    // 2, 4, 6, and two rows replace only the first amount. The weights are taken only when all six
    // are there. Among six, a bad one is replaced alone: -2 and 1e9 each become 10.
    const Case cases[] = {
        {"{not json", {100, 250, 1000}, {10, 10, 10, 10, 10, 10}},
        {R"({"Spin":[{"percentRewards":5,"coinRewards":1},{"percentRewards":6,"coinRewards":2}]})", {2, 250, 1000},
         {10, 10, 10, 10, 10, 10}},
        {R"({"Spin":[{"percentRewards":1,"coinRewards":1},{"percentRewards":2,"coinRewards":2},)"
         R"({"percentRewards":3,"coinRewards":3},{"percentRewards":4,"coinRewards":4},)"
         R"({"percentRewards":5,"coinRewards":5},{"percentRewards":6,"coinRewards":6}]})",
         {2, 4, 6}, {1, 2, 3, 4, 5, 6}},
        // An amount or weight outside its sane range keeps the built-in value.
        {R"({"Spin":[{"percentRewards":1,"coinRewards":1},{"percentRewards":-2,"coinRewards":2147483647},)"
         R"({"percentRewards":3,"coinRewards":3},{"percentRewards":4,"coinRewards":-4},)"
         R"({"percentRewards":1e9,"coinRewards":5},{"percentRewards":6,"coinRewards":6}]})",
         {200, 200, 6}, {1, 10, 3, 4, 10, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        TearDown();
        SetUp();
        launchToMenu();
        // Stored after the launch and before the popup opens, which is when the wheel takes its
        // values.
        Data::Config_spin(c.config);
        SpinPopup& spin = open();
        EXPECT_EQ(spin.coinRewards, c.coins);
        EXPECT_EQ(spin.percentRewards, c.weights);
    }
}

}  // namespace
}  // namespace game::test
