/*
 * Checks coroutine sequences and delayed calls owned by a component. A test starts them on a
 * CoreTestWaiter, steps the world frame by frame, and reads marks and ticks to see what ran. A
 * sequence runs up to its first co_await inside startSequence and goes on in later frames. Scaled
 * waits and delays follow the time scale, while realtime waits and nextFrame do not. Deactivating
 * the object ends both its sequences and its delayed calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sequences as member coroutines, the way game components write them.
class CoreTestWaiter : public Component {
public:
    std::vector<std::string> marks;
    int ticks = 0;

    Sequence scaled(float s) {
        marks.push_back("begin");
        co_await wait(s);
        marks.push_back("scaled");
    }
    Sequence realtime(float s) {
        co_await waitRealtime(s);
        marks.push_back("real");
    }
    Sequence everyFrame() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Sequence zeroWaits() {
        for (;;) {
            ++ticks;
            // A zero wait must still give up the frame; if it resumed at once, this loop would
            // never return.
            co_await wait(0);
        }
    }
    Sequence throwsLater() {
        co_await nextFrame();
        throw std::runtime_error("sequence broke");
    }
    Sequence stopsItself() {
        marks.push_back("before");
        // Stops the very sequence that is running. The body carries on to its next co_await and is
        // not resumed after that, so "never" is not recorded.
        stopAllSequences();
        co_await nextFrame();
        marks.push_back("never");
    }

    void fire() { marks.push_back("fire"); }
    void aim(float) {}
};
MOTOFLIP_TEST_COMPONENT(CoreTestWaiter, OPERATION(fire), OPERATION(aim));

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    void run(float seconds, float dt = kFrame) {
        // The small margin absorbs rounding in the summed float time, which could otherwise add a
        // frame: run(10 * kFrame) must step exactly ten.
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.frame(dt);
    }
    World world;
    Object* obj = world.createObject("obj");
    CoreTestWaiter* w = obj->addComponent<CoreTestWaiter>();
};

TEST_F(Scheduling, FirstPartRunsAtOnceThenScaledWaitFollowsTimeScale) {
    w->startSequence(w->scaled(0.5f));
    EXPECT_EQ(w->marks, std::vector<std::string>{"begin"});
    world.setTimeScale(0);
    run(3);
    EXPECT_EQ(w->marks.size(), 1u) << "paused: a scaled wait does not end";
    world.setTimeScale(0.5f);
    // At half speed 0.95 s is 57 frames and 0.475 s of scaled time, just short of 0.5; the next
    // 0.1 s brings it to 0.525.
    run(0.95f);
    EXPECT_EQ(w->marks.size(), 1u);
    run(0.1f);
    EXPECT_EQ(w->marks.back(), "scaled");
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u) << "a finished sequence is freed";
}

TEST_F(Scheduling, RealtimeWaitsAndNextFrameIgnoreThePause) {
    world.setTimeScale(0);
    w->startSequence(w->realtime(0.5f));
    w->startSequence(w->everyFrame());
    EXPECT_EQ(w->ticks, 1);
    run(0.45f);
    EXPECT_TRUE(w->marks.empty());
    run(0.1f);
    EXPECT_EQ(w->marks, std::vector<std::string>{"real"});
    // One tick comes from startSequence itself and one from each frame, although the time scale is
    // 0.
    EXPECT_EQ(w->ticks, 1 + static_cast<int>(world.frameCount()));
}

TEST_F(Scheduling, AZeroWaitResumesOncePerFrame) {
    w->startSequence(w->zeroWaits());
    run(10 * kFrame);
    // One tick at the start plus ten frames.
    EXPECT_EQ(w->ticks, 11);
}

TEST_F(Scheduling, StoppedSequencesNeverResume) {
    SequenceHandle h = w->startSequence(w->scaled(0.1f));
    w->stopSequence(h);
    w->stopSequence(h);              // stale: ignored
    w->stopSequence(SequenceHandle{});
    w->startSequence(w->stopsItself());
    run(1);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "before"}));
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u);
}

TEST_F(Scheduling, DeactivatingTheObjectEndsSequencesAndDelayedCallsButDisablingDoesNot) {
    w->startSequence(w->everyFrame());
    w->invoke("fire", 0.1f);
    w->setEnabled(false);
    run(0.2f);
    EXPECT_EQ(w->marks, std::vector<std::string>{"fire"}) << "a disabled component keeps its sequences and calls";
    int ticks = w->ticks;
    EXPECT_GT(ticks, 5);

    w->setEnabled(true);
    w->invoke("fire", 0.1f);
    obj->setActive(false);
    EXPECT_FALSE(w->isInvoking("fire"));
    obj->setActive(true);
    run(0.5f);
    // Activating the object again does not bring back what deactivating it ended: ticks stands
    // still and the second "fire" never comes.
    EXPECT_EQ(w->ticks, ticks);
    EXPECT_EQ(w->marks.size(), 1u);

    log::Capture capture;
    obj->setActive(false);
    // Starting a sequence on an inactive object gives back an empty handle, which tests false, and
    // logs the reason.
    EXPECT_FALSE(w->startSequence(w->everyFrame()));
    EXPECT_TRUE(capture.contains("inactive"));
}

TEST_F(Scheduling, TheOwnersDeathEndsItsSequences) {
    w->startSequence(w->everyFrame());
    world.destroy(obj);
    world.frame(kFrame);
    run(0.2f);  // under the sanitizers a resumed dead frame would show here
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u);
}

TEST_F(Scheduling, DelayedCallsByNameAndCallable) {
    log::Capture capture;
    EXPECT_TRUE(w->invoke("fire", 0.3f));
    EXPECT_FALSE(w->invoke("nothing", 0.1f));
    EXPECT_FALSE(w->invoke("aim", 0.1f)) << "an operation that needs an argument cannot be invoked";
    EXPECT_TRUE(capture.contains("CoreTestWaiter on 'obj': invoke('nothing')"));
    int calls = 0;
    w->invoke([&] { ++calls; }, 0.1f);
    EXPECT_TRUE(w->isInvoking("fire"));

    world.setTimeScale(0);
    run(1);
    EXPECT_EQ(calls, 0) << "delays are in scaled time";
    world.setTimeScale(1);
    // Time spent at scale 0 did not count, so this is 0.15 s into the delays: past 0.1 for the
    // callable, short of 0.3 for "fire".
    run(0.15f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w->marks.empty());
    run(0.2f);
    EXPECT_EQ(w->marks, std::vector<std::string>{"fire"});
    EXPECT_FALSE(w->isInvoking("fire"));
}

TEST_F(Scheduling, CancelByNameOrAll) {
    int calls = 0;
    w->invoke("fire", 0.1f);
    w->invoke("fire", 0.2f);
    w->invoke([&] { ++calls; }, 0.1f);
    // Removes both pending "fire" calls but not the callable, which has no name to match;
    // cancelInvoke() without a name, further down, removes that kind too.
    w->cancelInvoke("fire");
    EXPECT_FALSE(w->isInvoking("fire"));
    EXPECT_TRUE(w->isInvoking({}));
    run(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w->marks.empty());

    w->invoke("fire", 0.1f);
    w->invoke([&] { ++calls; }, 0.1f);
    w->cancelInvoke();
    run(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w->marks.empty());
}

TEST_F(Scheduling, DueCallsRunInTheOrderTheyWereDueAndMayCancelEachOther) {
    WorldSettings s;
    // Lets a single frame advance a full second, so all three calls fall due in the same frame.
    s.maxFrameTime = 1;
    World big(s);
    auto* c = big.createObject("c")->addComponent<CoreTestWaiter>();
    std::string order;
    c->invoke([&] { order += "late "; }, 0.5f);
    // The calls were added latest first but run by due time: 0.1, then 0.3, which cancels the one
    // at 0.5. A call that is already due must therefore be checked again before it runs.
    c->invoke([&] { order += "early "; c->cancelInvoke(); }, 0.3f);  // cancels "late", already due
    c->invoke([&] { order += "first "; }, 0.1f);
    big.frame(1.0f);
    EXPECT_EQ(order, "first early ");
}

TEST_F(Scheduling, FailuresInSequencesAndCallsAreLoggedAndContained) {
    log::Capture capture;
    // The throw comes after the first co_await, so it happens inside world.frame(), not here.
    w->startSequence(w->throwsLater());
    w->invoke([] { throw std::runtime_error("call broke"); }, 0);
    int after = 0;
    w->invoke([&] { ++after; }, 0);
    world.frame(kFrame);
    EXPECT_TRUE(capture.contains("CoreTestWaiter on 'obj': sequence threw: sequence broke"));
    EXPECT_TRUE(capture.contains("CoreTestWaiter on 'obj': delayed call threw: call broke"));
    // The call queued behind the throwing one still runs in the same frame.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.scheduler().sequenceCount(), 0u);
}

}  // namespace
}  // namespace engine::test
