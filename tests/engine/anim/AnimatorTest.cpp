/*
 * Checks a state machine that is read from JSON and calls operations by name on the components of
 * its object. The fixture parses one controller, puts an Animator beside a component that records
 * calls, and enters the entry state. Its tests then set the State parameter, let time pass and
 * compare the current state with the recorded calls. The remaining tests build their own worlds or
 * parse directly, covering faulty controllers, an operation nobody offers, and controller files
 * that are shared, missing or broken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// Records the operations the animator calls by name.
struct PoseRecorder : Component {
    // In the order of the calls, so back() is the latest one and the size shows whether a state
    // was entered again.
    std::vector<std::string> calls;
    void ttBase() { calls.push_back("ttBase"); }
    void ttUp() { calls.push_back("ttUp"); }
    void ttDown() { calls.push_back("ttDown"); }
    void ttDie() { calls.push_back("ttDie"); }
    // Takes the argument of a timed event and stores it in the name: 5 is recorded as "mark5".
    void mark(int n) { calls.push_back("mark" + std::to_string(n)); }
};
// Registers the type and its methods under the names that the JSON below uses for them.
MOTOFLIP_TEST_COMPONENT(PoseRecorder, OPERATION(ttBase), OPERATION(ttUp), OPERATION(ttDown), OPERATION(ttDie),
                   OPERATION(mark));

namespace {

using nlohmann::json;

// Die has no minTime and is entered from anywhere at once, while Up and Down need 0.1 s in the
// state being left. State 0 leads to Base only from Up and Down. Up also carries an event 0.5 s
// after entry, which calls mark with 5.
const char* kRider = R"({
  "parameters": { "State": 0 },
  "entry": "Base",
  "states": [
    { "name": "Base", "enter": ["ttBase"] },
    { "name": "Up",   "enter": ["ttUp"], "events": [[0.5, {"op": "mark", "arg": 5}]] },
    { "name": "Down", "enter": ["ttDown"] },
    { "name": "Die",  "enter": ["ttDie"] }
  ],
  "transitions": [
    { "from": "Any", "to": "Die",  "when": [["State", "==", 3]] },
    { "from": "Any", "to": "Up",   "when": [["State", "==", 1]], "minTime": 0.1 },
    { "from": "Any", "to": "Down", "when": [["State", "==", 2]], "minTime": 0.1 },
    { "from": "Up",  "to": "Base", "when": [["State", "==", 0]] },
    { "from": "Down","to": "Base", "when": [["State", "==", 0]] }
  ]
})";

struct AnimatorFixture : ::testing::Test {
    // Must stay the first member: the initialisers below run in the order of declaration and
    // create their object in this world.
    World world;
    Object* o = world.createObject("bike");
    PoseRecorder* rec = o->addComponent<PoseRecorder>();
    Animator* anim = o->addComponent<Animator>();
    void SetUp() override {
        AnimatorController c;
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // half-made controller.
        ASSERT_TRUE(AnimatorController::parse(json::parse(kRider), c, error)) << error;
        anim->setController(std::move(c));
        anim->step(0);  // enters the entry state
    }
};

TEST_F(AnimatorFixture, EntersTheEntryStateCallingItsOperation) {
    EXPECT_EQ(anim->currentState(), "Base");
    // Comparing the whole list shows that the entry operation ran once and nothing else did.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"ttBase"});
}

TEST_F(AnimatorFixture, StateValuesSelectStatesThatCallTheBikesOperations) {
    struct Case { int state; const char* expect; const char* call; };
    // The cases run in sequence, each starting in the state the last one left. The fourth
    // therefore goes from Down straight to Up, through the "Any" transition and without passing
    // Base.
    const Case cases[] = {{1, "Up", "ttUp"}, {0, "Base", "ttBase"}, {2, "Down", "ttDown"},
                          {1, "Up", "ttUp"}, {3, "Die", "ttDie"}};
    for (const Case& c : cases) {
        anim->setInteger("State", c.state);
        anim->step(0.2f);  // past every minTime
        EXPECT_EQ(anim->currentState(), c.expect) << c.state;
        EXPECT_EQ(rec->calls.back(), c.call) << c.state;
    }
}

TEST_F(AnimatorFixture, MinTimeHoldsAStateAndAnyStateNeverReentersItself) {
    anim->setInteger("State", 1);
    // The elapsed time counts before transitions are tested, so this one step both satisfies the
    // 0.1 s in Base and enters Up. The clock of Up then starts at zero; the unused part of the
    // step is not carried over.
    anim->step(0.2f);
    ASSERT_EQ(anim->currentState(), "Up");
    anim->setInteger("State", 2);
    anim->step(0.05f);  // 0.05 s in Up: too early
    EXPECT_EQ(anim->currentState(), "Up");
    // 0.05 + 0.06 = 0.11 s in Up, now past the 0.1 s.
    anim->step(0.06f);
    EXPECT_EQ(anim->currentState(), "Down");
    size_t calls = rec->calls.size();
    // The condition for Down still holds, but a transition to the current state is passed over.
    // Otherwise this step would add another "ttDown".
    anim->step(1.0f);  // still 2: no re-entry
    EXPECT_EQ(rec->calls.size(), calls);
}

TEST_F(AnimatorFixture, TimedEventsFireOnceAfterEnteringWithTheirArgument) {
    anim->setInteger("State", 1);
    anim->step(0.2f);
    // 0.4 s in Up, short of the event at 0.5; the next step brings it to 0.6 and fires it.
    anim->step(0.4f);
    EXPECT_NE(rec->calls.back(), "mark5");
    anim->step(0.2f);
    EXPECT_EQ(rec->calls.back(), "mark5");
    anim->step(1.0f);
    EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "mark5"), 1);
}

TEST_F(AnimatorFixture, RunsInTheFrameAndReadsUnsetParametersAsZero) {
    EXPECT_EQ(anim->getInteger("Nothing"), 0);
    anim->setInteger("State", 3);
    // The world's frame steps the animator without a direct call. One frame of 0.02 s is enough
    // because Die has no minTime; Up would not be reached yet.
    world.frame(1.0f / 50);
    EXPECT_EQ(anim->currentState(), "Die");
}

TEST(AnimatorController, RejectsFaultyFilesNamingThePlace) {
    struct Case { const char* text; const char* place; };
    // Each text holds a single fault, and place is a piece of the message that must point to it.
    // The "~" case declares S, for example, so that only the operator can be refused.
    const Case cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A"}], "entry": "B"})", "entry"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"states": [{"name": "A", "enter": [3]}]})", "states[0].enter[0]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "when": [["S", "==", 1]]}]})", "no parameter"},
        {R"({"parameters": {"S": 0}, "states": [{"name": "A"}], "transitions": [{"to": "A", "when": [["S", "~", 1]]}]})", "op"},
        {R"({"parameters": {"S": 0.5}, "states": [{"name": "A"}]})", "parameters.S"},
    };
    for (const Case& c : cases) {
        AnimatorController ctl;
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(json::parse(c.text), ctl, error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Animator, AnOperationTheObjectLacksIsLoggedNotFatal) {
    World world;
    Object* o = world.createObject("bike");
    auto* anim = o->addComponent<Animator>();
    AnimatorController c;
    std::string error;
    // No "entry" is given, and the animator still starts in A, the only state.
    ASSERT_TRUE(AnimatorController::parse(json::parse(R"({"states": [{"name": "A", "enter": ["ttNowhere"]}]})"), c, error));
    // Has to exist before the step below, since that is where the operation is looked up and the
    // message logged.
    log::Capture capture;
    anim->setController(std::move(c));
    anim->step(0);
    EXPECT_EQ(anim->currentState(), "A");
    EXPECT_TRUE(capture.contains("ttNowhere"));
}

// A controller file is read once per world and shared: each animator still has its own state
// and parameters, and one woken after the first is gone starts as the first did.
TEST(Animator, AnimatorsOfOneFileShareItButRunApart) {
    World world;
    // Calls awake() by hand so the controller is there on return, and steps by zero to enter the
    // entry state. The name is relative to the asset root and leaves out ".json".
    auto wake = [&] {
        Object* o = world.createObject("bike");
        o->addComponent<PoseRecorder>();
        auto* anim = o->addComponent<Animator>();
        anim->controller = "Anim/RiderStates";
        anim->awake();
        anim->step(0);
        return anim;
    };
    Animator* first = wake();
    Animator* second = wake();
    ASSERT_TRUE(first->hasController() && second->hasController());
    first->setInteger("State", 3);
    first->step(0.2f);
    // Stepped as well, because a shared State of 3 would only show once the second animator tests
    // its transitions.
    second->step(0.2f);
    EXPECT_EQ(first->currentState(), "Die");
    EXPECT_EQ(second->currentState(), "Base");
    EXPECT_EQ(second->getInteger("State"), 0);
    world.destroy(&first->object());
    // Lets the destroyed object go before the third wakes; first must not be used after this.
    world.frame(1.0f / 60);
    Animator* third = wake();
    EXPECT_EQ(third->currentState(), "Base");
    EXPECT_EQ(third->getInteger("State"), 0);
}

// An animator's file is read when the content that made it is built, inactive objects included:
// one woken mid-ride reads no file (here it is gone by then), and a file that cannot be used is
// named by each animator that wakes with it.
TEST(Animator, TheFileIsReadWhenItsContentIsBuiltAndWakingReadsNothing) {
    namespace fs = std::filesystem;
    // The asset root is shared by the whole process, so the old one is kept here and put back at
    // the end.
    const std::string savedRoot = Content::assetRoot();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / concat("motoflip-anim-", getpid());
    fs::create_directories(dir / "Anim");
    std::ofstream(dir / "Anim/Rider.json") << kRider;
    // Valid JSON, but "states" is not a list, so the file can be read and is then refused as a
    // controller.
    std::ofstream(dir / "Anim/Broken.json") << R"({"states": 3})";
    Content::setAssetRoot(dir.string());
    {
        World world;
        // Describes an inactive object, so that its components are built with the tree but do not
        // wake until setActive.
        auto hidden = [](const char* name, const char* file) {
            return json{{"name", name}, {"active", false},
                        {"components", json::array({json{{"type", "PoseRecorder"}},
                                                    json{{"type", "Animator"}, {"controller", file}}})}};
        };
        const json tree = {{"name", "Level"},
                           {"children", json::array({hidden("Rider", "Anim/Rider"), hidden("Crate1", "Anim/Broken"),
                                                     hidden("Crate2", "Anim/Broken")})}};
        Object* level = world.content().instantiateJson(tree, "level.json", nullptr);
        ASSERT_NE(level, nullptr);
        // From here on a read of either file would fail and log "cannot read", which is checked
        // for below.
        fs::remove_all(dir);
        log::Capture capture;
        for (Object* child : level->children()) child->setActive(true);
        world.frame(1.0f / 60);
        Object* rider = level->children()[0];
        EXPECT_TRUE(rider->getComponent<Animator>()->hasController());
        EXPECT_EQ(rider->getComponent<PoseRecorder>()->calls, std::vector<std::string>{"ttBase"});
        EXPECT_FALSE(capture.contains("cannot read"));
        // Both crates name the same broken file. The failure is kept with it, so the second crate
        // reports it too instead of staying silently without a controller.
        EXPECT_TRUE(capture.contains("Animator on 'Crate1': Anim/Broken:"));
        EXPECT_TRUE(capture.contains("Animator on 'Crate2': Anim/Broken:"));
    }
    Content::setAssetRoot(savedRoot);
}

}  // namespace
}  // namespace engine
