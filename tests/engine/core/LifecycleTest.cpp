/*
 * Pins down when a World calls the hooks of its components and systems, and how clocks, scenes,
 * modules and references behave around those calls. Most tests attach probes that append
 * "label.hook" lines to the static CallLog, run frames of a fixed length and compare the joined
 * log with the expected order. Adding a component to an active object logs at once, so tests clear
 * the log after setting up to see the frame alone. Destroying and scene loading are requests
 * carried out at the end of a frame, so their effects are checked after the next frame() call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine::test {
namespace {

// With this length each frame at normal time scale brings one fixedUpdate, which is why the
// expected logs hold one such line per frame.
constexpr float kStep = 1.0f / 50.0f;  // one frame = exactly one fixed step

class Lifecycle : public ::testing::Test {
protected:
    // CallLog outlives the worlds, so lines from the last test, including those logged while its
    // world was being destroyed, are dropped here.
    void SetUp() override { CallLog::clear(); log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    // The label goes through the constructor, so it is in place when awake logs during
    // addComponent().
    CoreTestProbe* probe(Object* o, const std::string& label) { return o->addComponent<CoreTestProbe>(label); }
};

// Logs the engine-module hooks into the same log as the components.
struct RecordingSystem : System {
    // These hooks have no label of their own, so the "sys." prefix tells their lines from those of
    // the probes.
    void input() override { CallLog::add("sys.input"); }
    void physicsStep(float) override { CallLog::add("sys.physics"); }
    void afterUpdate() override { CallLog::add("sys.afterUpdate"); }
    void draw() override { CallLog::add("sys.draw"); }
    void endOfFrame() override { CallLog::add("sys.endOfFrame"); }
};

// Keeps all the logging of the probe and adds a sequence, so one log shows where sequences resume
// among the other hooks.
struct SequenceUser : CoreTestProbe {
    using CoreTestProbe::CoreTestProbe;
    Sequence later() {
        // Suspends until the following frame; the line after it marks the point in that frame
        // where waiting sequences are resumed.
        co_await nextFrame();
        CallLog::add("seq.resumed");
    }
};

// Puts one of everything into a single frame: a start, a fixed step, updates, a delayed call, a
// sequence, a tween, a destroy and a scene change.
TEST_F(Lifecycle, HooksRunInFrameOrder) {
    World world;
    RecordingSystem sys;
    world.addSystem(&sys);
    world.registerScene(1, "Next", [](World& w) { w.createObject("fresh"); CallLog::add("scene.built"); });

    Object* o = world.createObject("o");
    auto* a = o->addComponent<SequenceUser>("a");
    EXPECT_EQ(CallLog::joined(), "a.awake a.onEnable") << "at once: the object is live";
    // Gets the start of "a" out of the way, so the frame under test shows a start for "b" only.
    world.frame(kStep);
    // Made between frames, so it wakes now and starts at the beginning of the next frame, before
    // the fixed step.
    probe(world.createObject("late"), "b");
    a->startSequence(a->later());
    // A delay of zero still waits for the frame's turn for delayed calls, after the updates.
    a->invoke([] { CallLog::add("delayed"); }, 0.0f);
    // The tween lasts 0.01 seconds, less than one frame of 0.02, so it completes within the frame
    // under test.
    tween::moveX(o, 1, 0.01f).onComplete([] { CallLog::add("tween.done"); });
    // The destroy and the scene load are both pending when the frame begins. The frame must still
    // run in full for "a" and "b" before either takes effect.
    world.destroy(o);
    world.loadScene(1);
    CallLog::clear();

    world.frame(kStep);
    // "a" leaves before the systems' endOfFrame, as it was destroyed by request. "b" leaves after
    // it, as the scene change removes it, and only then is the new scene built.
    EXPECT_EQ(CallLog::joined(),
              "sys.input b.start a.fixedUpdate b.fixedUpdate sys.physics a.update b.update delayed seq.resumed "
              "tween.done sys.afterUpdate a.lateUpdate b.lateUpdate sys.draw a.onDisable a.onDestroy sys.endOfFrame "
              "b.onDisable b.onDestroy scene.built");
    EXPECT_EQ(world.sceneName(), "Next");
    EXPECT_NE(world.find("fresh"), nullptr);
    // sys was declared after the world and so is destroyed first. Without this call the world
    // would be left holding a pointer to a dead system.
    world.removeSystem(&sys);
}

// The object wakes when the probe is added but is destroyed before any frame, so it gets the
// closing hooks with no start or update between them.
TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    World world;
    probe(world.createObject("o"), "a");
    world.destroy(world.find("o"));
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined(), "a.awake a.onEnable a.onDisable a.onDestroy");
}

TEST_F(Lifecycle, StartOnceBeforeFirstUpdateAndDestroyAtFrameEnd) {
    World world;
    Object* o = world.createObject("o");
    // Refs are used instead of plain pointers because they can be asked, after the object has
    // gone, whether it is still there.
    Ref<CoreTestProbe> ref(probe(o, "a"));
    Ref<Object> objRef(o);
    world.frame(kStep);
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined("a.start"), "a.start");
    EXPECT_EQ(CallLog::joined("a.update"), "a.update a.update");

    CallLog::clear();
    // Only marks the object. It has already started, so unlike the one in the test above it still
    // takes part in the coming frame.
    world.destroy(o);
    EXPECT_TRUE(o->isDestroyed());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    world.frame(kStep);
    // Code later in the frame still finds it (it even gets its update), then it goes.
    EXPECT_EQ(CallLog::joined(), "a.fixedUpdate a.update a.lateUpdate a.onDisable a.onDestroy");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(world.find("o"), nullptr);
}

TEST_F(Lifecycle, DestroyTakesTheSubtreeParentsFirstAndDelayedDestroyWaitsForScaledTime) {
    World world;
    Object* parent = world.createObject("parent");
    Object* child = world.createObject("child", parent);
    probe(parent, "p");
    probe(child, "c");
    Ref<Object> childRef(child);
    world.frame(kStep);
    CallLog::clear();

    // 0.1 seconds of scaled time is five frames of 0.02.
    world.destroy(parent, 0.1f);
    world.setTimeScale(0);
    // Twenty frames are 0.4 seconds of real time, four times the delay, but none of it counts at
    // scale 0.
    for (int i = 0; i < 20; ++i) world.frame(kStep);
    EXPECT_TRUE(childRef) << "the delay is in scaled time";
    world.setTimeScale(1);
    // Four frames bring 0.08 seconds of scaled time, still short of the delay.
    for (int i = 0; i < 4; ++i) world.frame(kStep);
    EXPECT_TRUE(childRef);
    // The fifth frame brings the sum to about 0.1, where rounding may leave it just short; the
    // sixth takes it past.
    world.frame(kStep);
    world.frame(kStep);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(CallLog::joined("p.on") + " " + CallLog::joined("c.on"), "p.onDisable p.onDestroy c.onDisable c.onDestroy");
    auto& l = CallLog::lines();
    // Gives the position of a line in the log, or the log's length if it is missing. The check
    // above has already shown that all four lines are there, so the comparisons mean what they
    // seem to.
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(at("p.onDisable"), at("c.onDisable"));
    EXPECT_LT(at("c.onDisable"), at("p.onDestroy")) << "every onDisable before any onDestroy";
    EXPECT_LT(at("p.onDestroy"), at("c.onDestroy"));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    World world;
    Object* o = world.createObject("o");
    Ref<CoreTestProbe> a(probe(o, "a"));
    Ref<CoreTestProbe> b(probe(o, "b"));
    world.frame(kStep);
    CallLog::clear();
    // Marks one component, not its object. The component still gets the hooks of the current frame
    // and is then taken from the object's list.
    world.destroy(a.get());
    world.frame(kStep);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(CallLog::joined("a."), "a.fixedUpdate a.update a.lateUpdate a.onDisable a.onDestroy");
    CallLog::clear();
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined("a."), "");
}

TEST_F(Lifecycle, ActivationDrivesAwakeEnableAndDisable) {
    World world;
    Object* parent = world.createObject("parent");
    // Switched off before the child and its probe exist, so the probe is added to an object that
    // is active itself but not in its hierarchy.
    parent->setActive(false);
    Object* child = world.createObject("child", parent);
    probe(child, "c");
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined(), "") << "nothing wakes under an inactive parent";

    parent->setActive(true);
    EXPECT_EQ(CallLog::joined(), "c.awake c.onEnable");
    CallLog::clear();
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined(), "c.start c.fixedUpdate c.update c.lateUpdate");

    CallLog::clear();
    // The child gets onDisable through its parent while its own switch stays on, so activeSelf()
    // and activeInHierarchy() differ from here on.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // This frame runs with the parent off and must add nothing; the hooks in the expected log come
    // from the frame after it.
    world.frame(kStep);
    parent->setActive(true);
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined(), "c.onDisable c.onEnable c.fixedUpdate c.update c.lateUpdate")
        << "no second awake or start";

    CallLog::clear();
    auto* c = child->getComponent<CoreTestProbe>();
    // Disabling the component itself gives the same pair of hooks as switching the object off, and
    // the frame between them adds no update.
    c->setEnabled(false);
    world.frame(kStep);
    c->setEnabled(true);
    EXPECT_EQ(CallLog::joined(), "c.onDisable c.onEnable");
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    World world;
    Object* hidden = world.createObject("hidden");
    hidden->setActive(false);
    Object* o = world.createObject("o");
    probe(o, "o");
    CallLog::clear();
    // The object leaves the list of roots, which goes from two to one, and is disabled at once
    // without waiting for a frame. Moving it back to the top reverses both.
    o->setParent(hidden);
    EXPECT_EQ(CallLog::joined(), "o.onDisable");
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(hidden->children().size(), 1u);
    o->setParent(nullptr);
    EXPECT_EQ(CallLog::joined(), "o.onDisable o.onEnable");
    EXPECT_EQ(world.roots().size(), 2u);
}

// Adds a probe and an object while the update pass is going, and destroys another.
struct Spawner : Component {
    Ref<Object> victim;
    int spawned = 0;
    void update() override {
        // Acts in the first update only; without this a new probe would be spawned in every frame.
        if (spawned++) return;
        world().createObject("spawned")->addComponent<CoreTestProbe>("n");
        world().destroy(victim.get());
    }
};

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    World world;
    Object* victim = world.createObject("victim");
    Object* s = world.createObject("spawner");
    auto* sp = s->addComponent<Spawner>();
    sp->victim = victim;
    probe(victim, "v");
    // The spawned probe wakes inside the pass but gets no start or update there. Starts belong to
    // the beginning of a frame, which has already gone by.
    world.frame(kStep);  // spawner starts and spawns; the victim updates before being destroyed
    EXPECT_EQ(CallLog::joined("n."), "n.awake n.onEnable");
    EXPECT_EQ(CallLog::joined("v.update"), "v.update");
    EXPECT_EQ(world.find("victim"), nullptr);
    CallLog::clear();
    world.frame(kStep);
    EXPECT_EQ(CallLog::joined("n."), "n.start n.fixedUpdate n.update n.lateUpdate");
}

// From inside the update pass, turns one probe off and another (started before) on.
struct Toggler : Component {
    // Refs let the targets go away while this component lives on; update() asks get() and skips a
    // target that is gone.
    Ref<Component> off, on;
    // Set by the test when both targets are ready and cleared on use, so the switch happens in one
    // chosen frame.
    bool armed = false;
    void update() override {
        if (!armed) return;
        armed = false;
        if (Component* c = off.get()) c->setEnabled(false);
        if (Component* c = on.get()) c->setEnabled(true);
    }
};

// A later component turned off in the pass is not called and one turned on is, in the same pass;
// components made after others went (a long ride's effects) are called, the gone and the
// disabled never.
TEST_F(Lifecycle, ComponentsTurnedOffAndOnDuringAPassAndMadeAfterOthersWent) {
    World world;
    auto* toggler = world.createObject("t")->addComponent<Toggler>();
    CoreTestProbe* b = probe(world.createObject("b"), "b");
    CoreTestProbe* c = probe(world.createObject("c"), "c");
    world.frame(kStep);
    // Off before the frame begins, so "c" gets no fixedUpdate in it. It has started in the earlier
    // frame, so when switched on it joins the updates without a second start.
    c->setEnabled(false);
    toggler->off = Ref<Component>(b);
    toggler->on = Ref<Component>(c);
    toggler->armed = true;
    CallLog::clear();
    world.frame(kStep);
    // "b" had its fixed step before the toggler ran but loses its update. "c" gains its update
    // although it was disabled when the pass began.
    EXPECT_EQ(CallLog::joined(), "b.fixedUpdate b.onDisable c.onEnable c.update c.lateUpdate");

    // Each round removes the two old probes and makes new ones, so the world's lists have to cope
    // with entries going and coming several times.
    for (int round = 0; round < 3; ++round) {
        world.destroy(&b->object());
        world.destroy(&c->object());
        world.frame(kStep);
        b = probe(world.createObject("b"), "b");
        c = probe(world.createObject("c"), "c");
        CoreTestProbe* d = probe(world.createObject("d"), "d");
        // "d" is disabled before it could start, so it must be absent from the whole expected log,
        // start included.
        d->setEnabled(false);
        CallLog::clear();
        world.frame(kStep);
        EXPECT_EQ(CallLog::joined(), "b.start c.start b.fixedUpdate c.fixedUpdate b.update c.update b.lateUpdate c.lateUpdate")
            << "round " << round;
        // Only a request: "d" goes in the frame that opens the next round, or with the world after
        // the last one.
        world.destroy(&d->object());
    }
}

// Its start adds a probe, which starts in the same pass.
struct StartSpawner : Component {
    // The new component is added while the world is in the middle of its start pass, so the pass
    // has to pick up components that appear during it.
    void start() override { object().addComponent<CoreTestProbe>("late"); }
};

TEST_F(Lifecycle, ComponentsAddedDuringStartStartInTheSamePass) {
    World world;
    world.createObject("o")->addComponent<StartSpawner>();
    world.frame(kStep);
    // "late" gets the whole frame at once, unlike a probe made in the update pass, which waits a
    // frame for its start.
    EXPECT_EQ(CallLog::joined(), "late.awake late.onEnable late.start late.fixedUpdate late.update late.lateUpdate");
}

// What the clocks read from inside the hooks.
struct ClockReader : Component {
    // -1 stands for a hook that has not run, so a missing call cannot pass for a reading of the
    // clock.
    float inFixed = -1, inUpdate = -1;
    void fixedUpdate() override { inFixed = Time::deltaTime(); }
    void update() override { inUpdate = Time::deltaTime(); }
};

TEST_F(Lifecycle, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    World world;
    auto* c = world.createObject("o")->addComponent<ClockReader>();
    world.setTimeScale(0.5f);
    // Four frames at half speed bring 4 x 0.02 x 0.5 = 0.04 seconds of scaled time, room for fixed
    // steps to run. Inside them the delta reads 0.02, while update() reads 0.01.
    for (int i = 0; i < 4; ++i) world.frame(kStep);
    EXPECT_FLOAT_EQ(c->inFixed, kStep) << "a slower time scale means fewer steps, not shorter ones";
    EXPECT_FLOAT_EQ(c->inUpdate, kStep * 0.5f);
}

struct Thrower : Component {
    void update() override { throw std::runtime_error("bad update"); }
};

TEST_F(Lifecycle, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    World world;
    Object* o = world.createObject("o");
    o->addComponent<Thrower>();
    // Sits on the same object as the thrower and after it, so its update shows that the exception
    // did not end the pass or skip the rest of the object.
    probe(o, "after");
    log::Capture capture;
    world.frame(kStep);
    EXPECT_TRUE(capture.contains("update threw: bad update"));
    EXPECT_EQ(CallLog::joined("after.update"), "after.update");
}

// Registered types are called only for the hooks they override, and a hook a base class
// overrides counts for the derived type too.
struct CoreTestTickerBase : Component {
    // lates is counted by the derived type and updates by this one, so the test can tell an
    // inherited hook from one overridden directly.
    int updates = 0, lates = 0;
    void update() override { ++updates; }
};
// Overrides lateUpdate alone; its update comes from the base and would be missed if only the
// type's own overrides were looked at.
struct CoreTestTicker : CoreTestTickerBase {
    void lateUpdate() override { ++lates; }
};
// Overrides none of the per-frame hooks, so it takes part in frames without having anything
// called.
struct CoreTestDrawOnly : Component {
    int enables = 0;
    void onEnable() override { ++enables; }
};
MOTOFLIP_TEST_COMPONENT(CoreTestTicker);
MOTOFLIP_TEST_COMPONENT(CoreTestDrawOnly);

TEST_F(Lifecycle, RegisteredTypesGetTheHooksTheyOverrideOnly) {
    World world;
    Object* o = world.createObject("o");
    auto* ticker = o->addComponent<CoreTestTicker>();
    auto* quiet = o->addComponent<CoreTestDrawOnly>();
    probe(o, "after");
    for (int i = 0; i < 3; ++i) world.frame(kStep);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_EQ(ticker->lates, 3);
    EXPECT_EQ(quiet->enables, 1);
    // Disabled and enabled again: the list keeps its place, the calls stop and resume.
    ticker->setEnabled(false);
    // The ticker is off for this frame and on again for the next, so its count goes from 3 to 4
    // while the probe after it counts all five frames.
    world.frame(kStep);
    ticker->setEnabled(true);
    world.frame(kStep);
    EXPECT_EQ(ticker->updates, 4);
    EXPECT_EQ(CallLog::joined("after.update"), "after.update after.update after.update after.update after.update");
}

// Keeps one instance across scenes; a later copy removes itself in awake.
class CoreTestSingleton : public Component {
public:
    // Lives as long as the process and so outlasts any one world. As a Ref it becomes empty when
    // its component goes instead of dangling.
    static Ref<CoreTestSingleton>& instance() {
        static Ref<CoreTestSingleton> r;
        return r;
    }
    // A copy asks for its whole object to be destroyed and returns before touching instance(). The
    // destroy requested inside awake also keeps it from getting onEnable, start or update.
    void awake() override {
        if (instance() && instance().get() != this) {
            CallLog::add("copy.awake");
            world().destroy(&object());
            return;
        }
        // Claimed during awake, so the later hooks of this component log as "kept".
        instance() = this;
        world().dontDestroyOnLoad(&object());
    }
    // The name is worked out at each call by comparing with instance(). Once the instance has been
    // reset, even the survivor would log as "copy".
    void onEnable() override { CallLog::add(std::string(instance().get() == this ? "kept" : "copy") + ".onEnable"); }
    void start() override { CallLog::add(std::string(instance().get() == this ? "kept" : "copy") + ".start"); }
    void update() override { CallLog::add(std::string(instance().get() == this ? "kept" : "copy") + ".update"); }
    void onDestroy() override { CallLog::add(std::string(instance().get() == this ? "kept" : "copy") + ".onDestroy"); }
};
MOTOFLIP_TEST_COMPONENT(CoreTestSingleton);

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjectsAndASecondSingletonRemovesItself) {
    World world;
    // Both scenes are built by this one function, so loading the second makes a second Manager
    // beside the one that was kept.
    auto build = [](World& w) {
        Object* manager = w.createObject("Manager");
        w.createObject("Child", manager);
        manager->addComponent<CoreTestSingleton>();
        w.createObject("Level");
    };
    world.registerScene(0, "Start", build);
    world.registerScene(1, "Game", build);
    world.loadSceneNow(0);
    // Held as Refs because one object should survive the scene change and the other should not.
    Ref<Object> kept(world.find("Manager"));
    Ref<Object> level(world.find("Level"));
    world.frame(kStep);

    CallLog::clear();
    world.loadScene(1);
    EXPECT_EQ(world.sceneIndex(), 0) << "the load waits for the end of the frame";
    world.frame(kStep);
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_EQ(world.sceneName(), "Game");
    EXPECT_FALSE(level);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("Child"), nullptr) << "the persistent root keeps its children";
    world.frame(kStep);
    world.frame(kStep);

    // Each comparison adds 0 or 1, so this counts the roots called Manager.
    int managers = 0;
    for (Object* r : world.roots()) managers += r->name == "Manager";
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(world.find("Manager"), kept.get());
    EXPECT_EQ(CallLog::joined("copy"), "copy.awake copy.onDestroy") << "no onEnable, start or update for the copy";
    EXPECT_EQ(CoreTestSingleton::instance()->object().name, "Manager");
    // The static would otherwise outlive this world. It is reset after the checks, since the
    // survivor's onDestroy comes later and then logs as "copy".
    CoreTestSingleton::instance().reset();
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndAreCapped) {
    WorldSettings settings;
    // The cap is what this test measures, so the frame limit is raised to a full second; otherwise
    // the long frame would be shortened before the cap applied.
    settings.maxFixedStepsPerFrame = 3;
    settings.maxFrameTime = 1.0f;
    World world(settings);
    probe(world.createObject("o"), "a");
    world.frame(1.0f / 60);  // starts
    CallLog::clear();
    // Runs one frame of the given length and counts the fixed steps in it. It clears the log
    // first, so calls do not add up.
    auto fixedSteps = [&](float dt) {
        CallLog::clear();
        world.frame(dt);
        return static_cast<int>(std::count(CallLog::lines().begin(), CallLog::lines().end(), "a.fixedUpdate"));
    };
    int total = 0;
    // Sixty frames of 1/60 second hold fifty steps of 0.02. Time left over from the first frame
    // and rounding can move one step across the edge, hence the tolerance of 1.
    for (int i = 0; i < 60; ++i) total += fixedSteps(1.0f / 60);
    EXPECT_NEAR(total, 50, 1) << "one second of frames holds fifty steps";
    // Half a second holds 25 steps, of which three run. If the others were carried over, the short
    // frame after it would run three more.
    EXPECT_EQ(fixedSteps(0.5f), 3) << "a stall is capped";
    EXPECT_EQ(fixedSteps(0.001f), 0) << "the excess was dropped, not carried";

    world.setTimeScale(0);
    EXPECT_EQ(fixedSteps(0.1f), 0);
    world.setTimeScale(0.5f);
    // 0.08 seconds at half speed is 0.04 of scaled time, or two steps of 0.02.
    EXPECT_EQ(fixedSteps(0.08f), 2);
}

TEST_F(Lifecycle, ClocksAndTimeScale) {
    World world;
    for (int i = 0; i < 10; ++i) world.frame(0.1f);
    world.setTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) world.frame(0.1f);
    // Ten frames of 0.1 at full speed and ten at half speed give 1.0 + 0.5 = 1.5 scaled seconds,
    // against 2.0 real ones.
    EXPECT_NEAR(world.time(), 1.5, 1e-5);
    EXPECT_NEAR(world.realtime(), 2.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 20u);
    // Ten seconds in one frame are cut to a quarter of a second, and the unscaled delta shows the
    // cut value as well.
    world.frame(10.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.25f, 1e-6) << "a stall is clamped";

    log::Capture capture;
    // A negative, a not-a-number and an infinite scale are each refused with one log line, and the
    // scale set earlier stays.
    for (float bad : {-1.0f, std::nanf(""), INFINITY}) Time::setTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(capture.lines().size(), 3u);
}

// A new world becomes the current one when it is made, and the one before it is current again once
// the inner scope ends.
TEST_F(Lifecycle, TheMostRecentWorldIsCurrentUntilItDies) {
    World outer;
    {
        World inner;
        EXPECT_EQ(&World::current(), &inner);
    }
    EXPECT_EQ(&World::current(), &outer);
}

TEST_F(Lifecycle, TheWorldDestroysItsObjectsWithHooksBeforeItsModules) {
    // Takes a World because module() makes modules with the world they belong to; this one has no
    // use for it.
    struct Module : System {
        explicit Module(World&) {}
        ~Module() override { CallLog::add("module.gone"); }
    };
    {
        World world;
        world.module<Module>();
        probe(world.createObject("o"), "a");
        world.frame(kStep);
        // Cleared as the last act inside the scope, so what follows in the log comes from the
        // world's destructor alone.
        CallLog::clear();
    }
    EXPECT_EQ(CallLog::joined(), "a.onDisable a.onDestroy module.gone");
}


// Each world has its own modules, and a module going away with its world is no longer found
// by the modules that go after it.
TEST_F(Lifecycle, ModulesBelongToTheirWorldAndAreNotFoundOnceGone) {
    struct Later : System {
        explicit Later(World&) {}
    };
    // Asks for the other module from its own destructor, the moment when a stale entry in the
    // world's list would be handed out.
    struct Earlier : System {
        explicit Earlier(World& w) : world(w) {}
        ~Earlier() override { CallLog::add(world.findModule<Later>() ? "later.found" : "later.gone"); }
        World& world;
    };
    World a;
    // findModule() only looks and gives null when there is none, while module() makes the module
    // on first use and gives back the same one after that.
    EXPECT_EQ(a.findModule<Later>(), nullptr);
    {
        World b;
        // Made before Later, so it is destroyed after it and can observe that Later is gone.
        b.module<Earlier>();
        Later& inB = b.module<Later>();
        EXPECT_EQ(&b.module<Later>(), &inB);
        EXPECT_EQ(b.findModule<Later>(), &inB);
        EXPECT_EQ(a.findModule<Later>(), nullptr) << "another world's module";
        Later& inA = a.module<Later>();
        EXPECT_NE(&inA, &inB);
        EXPECT_EQ(a.findModule<Later>(), &inA);
        CallLog::clear();
    }
    EXPECT_EQ(CallLog::joined(), "later.gone") << "modules go in reverse order of creation";
    EXPECT_NE(a.findModule<Later>(), nullptr);
}
TEST_F(Lifecycle, FindByPathTagAndComponentQueries) {
    World world;
    Object* canvas = world.createObject("Canvas");
    Object* panel = world.createObject("Panel", canvas);
    Object* button = world.createObject("Button", panel);
    button->tag = "ui";
    probe(button, "b");
    // A path begins at a root and names each level. On an object, find() starts from its children,
    // and findDeep() reaches a name at any depth below.
    EXPECT_EQ(world.find("Canvas/Panel/Button"), button);
    EXPECT_EQ(canvas->find("Panel/Button"), button);
    EXPECT_EQ(canvas->findDeep("Button"), button);
    EXPECT_EQ(canvas->find("Panel/Nope"), nullptr);
    EXPECT_EQ(world.findWithTag("ui"), button);
    EXPECT_EQ(canvas->getComponentInChildren<CoreTestProbe>(), button->getComponent<CoreTestProbe>());
    // Looks the component up by its registered type name instead of its C++ type; both ways must
    // give the same one.
    EXPECT_EQ(button->getComponent("CoreTestProbe"), button->getComponent<CoreTestProbe>());
    // Switches the button off through its parent. Lookups by path still reach it, while those by
    // tag and by component pass over it unless told to include inactive objects.
    panel->setActive(false);
    EXPECT_EQ(world.find("Canvas/Panel/Button"), button) << "find sees inactive objects";
    EXPECT_EQ(world.findWithTag("ui"), nullptr);
    EXPECT_EQ(canvas->getComponentInChildren<CoreTestProbe>(), nullptr);
    EXPECT_NE(canvas->getComponentInChildren<CoreTestProbe>(true), nullptr);

    log::Capture capture;
    // Layers run from 0 to 31, so 32 is refused and the layer stays 0. Like the refused parent
    // below, it costs one log line and changes nothing.
    button->setLayer(32);
    panel->setParent(button);  // a cycle
    EXPECT_EQ(button->layer(), 0);
    EXPECT_EQ(panel->parent(), canvas);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(Lifecycle, QuitReachesEveryComponent) {
    World world;
    probe(world.createObject("a"), "a");
    Object* off = world.createObject("b");
    // Switched off before its probe is added, so "b" has never woken and still has to hear of the
    // quit.
    off->setActive(false);
    probe(off, "b");
    CallLog::clear();
    world.quit();
    EXPECT_EQ(CallLog::joined(), "a.quit b.quit");
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Reaches through a Ref every update; the target may be gone.
struct DeadRefReader : CoreTestProbe {
    using CoreTestProbe::CoreTestProbe;
    Ref<CoreTestProbe> other;
    // Goes up only after the reference has been used, so it stands still in frames where the
    // access is refused.
    int reads = 0;
    void update() override {
        // The exception leaves update() at this point; the world catches it, logs it and goes on
        // with the frame.
        other->label += "!";  // throws once `other` is gone
        ++reads;
    }
};

TEST_F(Lifecycle, ADeadRefIsRefusedWithALogLineAndTheFrameGoesOn) {
    World world;
    Object* o = world.createObject("reader");
    auto* reader = o->addComponent<DeadRefReader>("reader");
    Object* target = world.createObject("target");
    reader->other = probe(target, "target");
    world.frame(kStep);
    EXPECT_EQ(reader->reads, 1);

    world.destroy(target);
    // The target was only marked for destruction, so this read succeeds and the count reaches 2.
    world.frame(kStep);  // still there in this frame: the destroy happens at its end
    EXPECT_EQ(reader->reads, 2);
    log::Capture log;
    world.frame(kStep);
    EXPECT_EQ(reader->reads, 2);
    // Looks for the text among all captured lines. It includes the full name of the target's type,
    // which tells a maintainer which kind of reference was dead.
    const bool logged = std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find("a dead Ref<engine::test::CoreTestProbe> was dereferenced") != std::string::npos;
    });
    EXPECT_TRUE(logged);
    world.frame(kStep);  // and every later frame too: refused each time, never a crash
    EXPECT_EQ(reader->reads, 2);
    // Outside a frame nothing catches the exception for the caller, so here its type can be
    // checked directly.
    EXPECT_THROW((void)reader->other->label, DeadRefError);
}

}  // namespace
}  // namespace engine::test
