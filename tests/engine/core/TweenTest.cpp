/*
 * Starts tweens on objects of a World and lets its frames advance them, then checks where the
 * values are part of the way through and at the end. The fixture's run() is the clock: nothing
 * moves between its calls, so a test can change, kill or destroy things at a known time. Covered
 * are the easing curves, loops, delays, paths, callbacks and the lifetime of a tween, and lastly
 * that frames with everything under way allocate nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "Probe.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tweens : public ::testing::Test {
protected:
    void run(float seconds, float dt = kFrame) {
        // The small slack keeps a sum of steps that lands just short of the end from costing one
        // more frame.
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.frame(dt);
    }
    // The object is created from the world and the transform taken from the object, so these three
    // must stay in this order.
    World world;
    Object* obj = world.createObject("obj");
    Transform& tr = obj->transform();
};

TEST(Easing, CurvesHaveTheirShape) {
    struct Case { Ease ease; float half; };
    // In-back is (b + 1)t^3 - bt^2 with this b. At one half that is 0.3377 - 0.4254 = -0.0877, a
    // step backwards before the start; out-back mirrors it to 1.0877.
    const float back = 1.70158f;
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::OutQuad, 0.75f},
        {Ease::InQuad, 0.25f},
        {Ease::InOutQuad, 0.5f},
        {Ease::OutCubic, 0.875f},
        {Ease::InCubic, 0.125f},
        {Ease::InOutCubic, 0.5f},
        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InSine, 1 - std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f},
        {Ease::OutBack, 1 - (back + 1) / 8 + back / 4},
        {Ease::InBack, (back + 1) / 8 - back / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(applyEase(c.ease, 0), 0);
        EXPECT_EQ(applyEase(c.ease, 1), 1);
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.half, 1e-5);
    }
    EXPECT_GT(applyEase(Ease::OutBack, 0.8f), 1) << "out-back overshoots";
}

TEST_F(Tweens, EveryKindEndsExactlyOnItsTarget) {
    // Numbers such as 1/3 have no exact float, so adding the full difference to the start could
    // miss them in the last bit. The exact comparisons below demand the target itself at the end.
    const Vec3 to{1.0f / 3, 2.0f / 7, 0.1f};
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutSine, Ease::OutCubic}) {
        tr.setPosition(Vec3{0.1f, 0.7f, 0});
        tr.setLocalScale({1, 1});
        tr.setRotation(0.3f);
        Object* other = world.createObject("other");
        float value = 0;
        tween::moveTo(obj, to, 0.7f).ease(e);
        tween::scaleTo(other, {0.3f, 1.7f}, 0.7f).ease(e);
        tween::rotateTo(other, 123.4f, 0.7f).ease(e);
        tween::value(obj, 0.25f, 0.9f, 0.7f, [&](float v) { value = v; }).ease(e);
        run(1);
        EXPECT_EQ(tr.position(), to);
        EXPECT_EQ(other->transform().localScale(), Vec2(0.3f, 1.7f));
        EXPECT_EQ(other->transform().rotation(), 123.4f);
        EXPECT_EQ(value, 0.9f);
        EXPECT_EQ(world.tweens().count(), 0u);
        world.destroy(other);
    }
}

TEST_F(Tweens, EasedMovesPassThroughTheCurve) {
    tween::moveX(obj, 10, 1).ease(Ease::OutQuad);  // the default, stated
    tween::moveY(obj, -4, 1).ease(Ease::Linear);
    run(0.5f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, and 0.75 of 10 is 7.5; the linear move is at
    // half of -4.
    EXPECT_NEAR(tr.position().x, 7.5f, 0.02f);
    EXPECT_NEAR(tr.position().y, -2, 0.02f);
}

TEST_F(Tweens, LoopsRestartFromTheStartAndCompleteOnce) {
    int completed = 0;
    tween::moveX(obj, 1, 1).ease(Ease::Linear).loops(3).onComplete([&] { ++completed; });
    // One whole play and a quarter of the second. The next run brings the total to 2.75 s, three
    // quarters into the third play, and the last passes the end at 3 s.
    run(1.25f, 0.25f);
    EXPECT_NEAR(tr.position().x, 0.25f, 1e-5) << "a new play starts over";
    run(1.5f, 0.25f);
    EXPECT_NEAR(tr.position().x, 0.75f, 1e-5);
    EXPECT_EQ(completed, 0);
    run(0.5f, 0.25f);
    EXPECT_EQ(tr.position().x, 1);
    EXPECT_EQ(completed, 1);

    // A loop count of -1 repeats without end: 20 s hold forty plays and not one completion.
    tween::moveY(obj, 1, 0.5f).loops(-1).onComplete([&] { ++completed; });
    run(20);
    EXPECT_TRUE(world.tweens().isTweening(obj));
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, KillStopsWithoutCompleting) {
    int completed = 0;
    tween::moveX(obj, 5, 1).onComplete([&] { ++completed; });
    TweenHandle h = tween::moveY(obj, 5, 1).onComplete([&] { ++completed; }).handle();
    run(0.5f);
    // The handle ends just the y move; killTweens() then ends what is left on the object.
    world.tweens().kill(h);
    float y = tr.position().y;
    tween::killTweens(obj);
    float x = tr.position().x;
    EXPECT_FALSE(world.tweens().isTweening(obj));
    run(1);
    EXPECT_EQ(tr.position().x, x);
    EXPECT_EQ(tr.position().y, y);
    EXPECT_EQ(completed, 0);
}

TEST_F(Tweens, ScaledTweensPauseAndRealtimeOnesDoNot) {
    Object* other = world.createObject("other");
    tween::moveX(obj, 1, 0.5f).ease(Ease::Linear);
    tween::moveX(other, 1, 0.5f).ease(Ease::Linear).realtime();
    world.setTimeScale(0);
    run(0.6f);
    EXPECT_EQ(tr.position().x, 0);
    EXPECT_EQ(other->transform().position().x, 1);
}

TEST_F(Tweens, DelayWaitsAndTheStartIsReadWhenItBegins) {
    tween::moveX(obj, 10, 1).ease(Ease::Linear).delay(0.5f);
    run(0.25f);
    // Moving the object during the delay shows when the start is read: from 4, half the way to 10
    // is 7, while a start read at the call would give 5.
    tr.setPosition(Vec2{4, 0});
    run(0.25f);
    EXPECT_NEAR(tr.position().x, 4, 0.2f);
    run(0.5f);
    EXPECT_NEAR(tr.position().x, 7, 0.2f) << "from where it was when the delay ended";
}

TEST_F(Tweens, ATweenDiesWithItsTargetOrOwner) {
    Object* owner = world.createObject("owner");
    auto* probe = owner->addComponent<CoreTestProbe>();
    int calls = 0;
    tween::moveX(obj, 1, 1).onComplete([&] { ++calls; });
    // This tween belongs to the component, so destroying the component alone must end it while its
    // object lives on.
    tween::value(probe, 0, 1, 1, [&](float) { ++calls; });
    run(0.1f);
    world.destroy(obj);
    world.destroy(probe);
    world.frame(kFrame);  // both are still there for the rest of this frame
    // Calls made up to this point are allowed; the count starts over to catch later ones.
    calls = 0;
    run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST_F(Tweens, PathsRunAtConstantSpeed) {
    tween::movePath(obj, {{3, 0, 0}, {3, 4, 0}}, 7).ease(Ease::Linear);  // 7 m in 7 s
    // Time is shared out by length: the corner comes after 3 s and the point 2 up the second leg
    // after 5 s. Equal time for each leg would put x at about 2.57 after 3 s.
    run(3, 0.25f);
    EXPECT_NEAR(tr.position().x, 3, 1e-4);
    EXPECT_NEAR(tr.position().y, 0, 1e-4);
    run(2, 0.25f);
    EXPECT_NEAR(tr.position().x, 3, 1e-4);
    EXPECT_NEAR(tr.position().y, 2, 1e-4);
    run(3, 0.25f);
    EXPECT_EQ(tr.position(), Vec3(3, 4, 0));
}

TEST_F(Tweens, RotationTakesTheShortWayUnlessAskedForTheFullDifference) {
    tr.setRotation(350);
    tween::rotateTo(obj, 10, 1).ease(Ease::Linear);
    run(0.5f, 0.25f);
    // The short way from 350 to 10 goes up through 370, so halfway is 360. The end is still the
    // angle asked for, 10 and not 370.
    EXPECT_NEAR(tr.rotation(), 360, 1e-3);
    run(0.75f, 0.25f);
    EXPECT_EQ(tr.rotation(), 10);

    tr.setRotation(350);
    tween::rotateTo(obj, 10, 1, true).ease(Ease::Linear);
    run(0.5f, 0.25f);
    // The full difference goes down from 350 to 10, with 180 in the middle.
    EXPECT_NEAR(tr.rotation(), 180, 1e-3);
}

TEST_F(Tweens, ACallbackMayStartTheNextTween) {
    // The callback runs inside world.frame(), so a tween is added while a frame is under way.
    tween::moveX(obj, 1, 0.1f).onComplete([this] { tween::moveX(obj, 2, 0.1f).ease(Ease::Linear); });
    run(0.5f);
    EXPECT_EQ(tr.position().x, 2);
}

struct Quiet : Component {
    int updates = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++updates; }
};

// Frames with tweens, components and a pending delayed call going on.
TEST_F(Tweens, TheSteadyStateAllocatesNothing) {
    std::vector<Object*> targets;
    for (int i = 0; i < 20; ++i) {
        Object* o = world.createObject("t");
        // The long durations keep any of these from ending, and so from freeing or completing,
        // within the counted frames.
        tween::moveTo(o, {5, 5, 0}, 100);
        tween::movePath(o, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 100);
        tween::rotateTo(o, 90, 100);
        tween::value(o, 0, 1, 100, [](float) {});
        tween::scaleTo(o, {2, 2}, 100).realtime();
    }
    obj->addComponent<Quiet>()->invoke([] {}, 1000);
    world.frame(kFrame);  // everything begins and starts
    CountingAllocations counting;
    for (int i = 0; i < 50; ++i) world.frame(kFrame);
    EXPECT_EQ(counting.count(), 0u);
}

}  // namespace
}  // namespace engine::test
