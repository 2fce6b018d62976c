/*
 * Checks how JSON files under the asset root become live objects: references, caching, background
 * reading, and what is logged when a file is wrong. The fixture points the static asset root at a
 * fresh folder, so a test writes its files first and then has a World's content build from them.
 * Probe components append to the static CallLog, which shows the order of the hooks, while a
 * log::Capture holds the lines the loader logged. Because the root and CallLog are shared by the
 * whole process, setup and teardown clear or restore them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "Probe.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A private asset folder per test.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts on through all tests of one process, and the process id keeps apart processes
        // that run at the same time: process 70 uses the names ending 70-0, 70-1 and so on.
        static int counter = 0;
        // Taken before setAssetRoot() below replaces it, so that TearDown can put it back for
        // tests outside this fixture.
        savedRoot_ = Content::assetRoot();
        dir_ = fs::temp_directory_path() / concat("motoflip-core-", getpid(), "-", counter++);
        fs::create_directories(dir_);
        Content::setAssetRoot(dir_.string());
        CallLog::clear();
        // Quiet does not stop a log::Capture from receiving lines; the tests below rely on reading
        // them while quiet is on.
        log::setQuiet(true);
    }
    void TearDown() override {
        log::setQuiet(false);
        Content::setAssetRoot(savedRoot_);
        // With an error code, remove_all reports a failure here instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Maps a resource name to a file as the loader does: "Parts/Wheel" goes to Parts/Wheel.json
    // under the test's folder. An existing file is replaced. The folders come first because a
    // stream does not create them, and the temporary stream closes at the end of its statement, so
    // the text is on disk before the test goes on.
    void write(const std::string& resource, const std::string& text) {
        fs::path p = dir_ / (resource + ".json");
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path dir_;
    std::string savedRoot_;
};

// Follows one prefab from text to woken objects, including a prefab nested inside it, and then
// builds it a second time at another place.
TEST_F(ContentFiles, BuildsTheTreeResolvesReferencesThenWakes) {
    // The id "self" is used here and again in the outer file, so a lookup that mixed the two
    // files' ids would give the wrong object.
    write("Parts/Wheel", R"({"id": "self", "name": "Wheel",
        "components": [{"type": "CoreTestFields", "other": "self", "count": 3}]})");
    // The root's component names "rear" and "front" before the children with those ids appear in
    // the text, so references can be looked up only after the whole tree has been made.
    write("Bike/Test", R"({
        "name": "Bike", "tag": "bike", "layer": 9, "position": [1, 2], "rotation": 15, "scale": [2, 2],
        "components": [{"type": "CoreTestFields", "other": "rear", "probe": "rear", "targets": ["rear", "front"],
                        "onHit": {"target": "front", "op": "ping"}, "prefab": "Fx/Seed", "mode": "Run"}],
        "children": [
            {"id": "rear", "name": "Rear", "components": [{"type": "CoreTestProbe", "label": "rear"}]},
            {"id": "front", "prefab": "Parts/Wheel", "name": "FrontWheel", "position": [3, 0]},
            {"id": "self", "name": "Hidden", "active": false,
             "components": [{"type": "CoreTestProbe", "label": "hidden", "enabled": false}]}
        ]})");
    World world;
    log::Capture capture;
    // The two nullopts leave position and rotation to the file: (1, 2) and 15 degrees. The build
    // further down passes its own values, which win over these.
    Object* bike = world.content().instantiate("Bike/Test", std::nullopt, std::nullopt, nullptr);
    ASSERT_NE(bike, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();

    EXPECT_EQ(bike->tag, "bike");
    EXPECT_EQ(bike->layer(), 9);
    EXPECT_EQ(bike->transform().position(), Vec3(1, 2, 0));
    EXPECT_EQ(bike->transform().rotation(), 15);
    auto* fields = bike->getComponent<CoreTestFields>();
    Object* rear = bike->find("Rear");
    Object* front = bike->find("FrontWheel");
    ASSERT_TRUE(fields && rear && front);
    EXPECT_EQ(fields->other.get(), rear);
    EXPECT_EQ(fields->seenAtAwake, "Rear") << "references are resolved before awake";
    // The file names an object id, but the field refers to a component, so the loader has to pick
    // the component of the field's type on that object.
    EXPECT_EQ(fields->probe.get(), rear->getComponent<CoreTestProbe>());
    ASSERT_EQ(fields->targets.size(), 2u);
    EXPECT_EQ(fields->targets[1].get(), front);
    EXPECT_EQ(fields->prefab.path, "Fx/Seed");
    EXPECT_EQ(fields->mode, TestMode::Run);
    // Runs the binding from the file: its op "ping" on target "front" must reach the component of
    // the nested prefab, whose count of pings goes from 0 to 1.
    EXPECT_TRUE(fields->onHit.invoke());
    EXPECT_EQ(front->getComponent<CoreTestFields>()->pings, 1);

    // The nested prefab has its own ids: its "self" is itself, not the outer "self".
    EXPECT_EQ(front->getComponent<CoreTestFields>()->other.get(), front);
    EXPECT_EQ(front->getComponent<CoreTestFields>()->count, 3);
    // The position comes from the entry that nests the prefab, as the Wheel file gives none. It is
    // compared in local space because the bike's own position, rotation and scale change the world
    // position.
    EXPECT_EQ(front->transform().localPosition(), Vec3(3, 0, 0));

    EXPECT_EQ(CallLog::joined(), "rear.awake rear.onEnable") << "the inactive object does not wake";
    // find() must see inactive children here, or there would be nothing to switch on.
    Object* hidden = bike->find("Hidden");
    hidden->setActive(true);
    EXPECT_EQ(CallLog::joined("hidden"), "hidden.awake") << "a disabled component wakes without onEnable";

    Object* placed = world.instantiate(PrefabRef{"Bike/Test"}, {5, 6, 0}, 30);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vec3(5, 6, 0));
    EXPECT_EQ(placed->transform().rotation(), 30);
}

// Hears that its build is over, and wakes as any other.
struct CoreTestBuilt : Component {
    // Set from the file before built() and awake() run, which is why both can put it in their log
    // lines.
    std::string label;
    // Logs the active state too, so the test can tell that an inactive object was told of the
    // build although it does not wake.
    void built() override { CallLog::add(label + (object().activeInHierarchy() ? ".built" : ".built-inactive")); }
    void awake() override { CallLog::add(label + ".awake"); }
};
MOTOFLIP_TEST_COMPONENT(CoreTestBuilt, FIELD(label));

// Every component a build made hears it once the whole tree exists, inactive objects included,
// before anything wakes; components made later, or by an earlier build, do not hear it again.
TEST_F(ContentFiles, EveryComponentABuildMadeHearsItWasBuiltBeforeAnythingWakes) {
    // Hidden stands between two active objects, so the expected log shows both that it takes its
    // turn in tree order and that it is passed over when waking.
    const nlohmann::json tree = nlohmann::json::parse(R"({"name": "Root",
        "components": [{"type": "CoreTestBuilt", "label": "root"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "CoreTestBuilt", "label": "hidden"}]},
                     {"name": "Shown", "components": [{"type": "CoreTestBuilt", "label": "shown"}]}]})");
    World world;
    ASSERT_NE(world.content().instantiateJson(tree, "tree.json", nullptr), nullptr);
    // All three built lines come before the first awake, parent before children and children in
    // file order. Waking earlier would let an awake meet components that had not yet heard of the
    // build.
    EXPECT_EQ(CallLog::joined(), "root.built hidden.built-inactive shown.built root.awake shown.awake");
    CallLog::clear();
    // addComponent() wakes the component at once, before the label is assigned, so its line is a
    // bare ".awake". It has no built line, since no build made it.
    world.createObject("Late")->addComponent<CoreTestBuilt>()->label = "late";
    ASSERT_NE(world.content().instantiateJson(tree, "tree.json", nullptr), nullptr);
    EXPECT_EQ(CallLog::joined(), ".awake root.built hidden.built-inactive shown.built root.awake shown.awake");
}

// An effect a trap makes in the middle of a ride is read with the trap, not when it is made.
TEST_F(ContentFiles, APrefabThatAFieldNamesIsReadWithTheFileThatNamesIt) {
    // The spark is named only by a field of the gun and is not part of the gun's tree, so building
    // the gun alone does not create one.
    write("Fx/Spark", R"({"name": "Spark", "components": [{"type": "CoreTestProbe", "label": "spark"}]})");
    write("Traps/Gun", R"({"name": "Gun", "components": [{"type": "CoreTestFields", "prefab": "Fx/Spark"}]})");
    World world;
    ASSERT_NE(world.content().instantiate("Traps/Gun", std::nullopt, std::nullopt, nullptr), nullptr);
    // With the file gone, the instantiate below can succeed only from what was kept in memory when
    // the gun was read.
    fs::remove(dir_ / "Fx/Spark.json");
    Object* spark = world.instantiate(PrefabRef{"Fx/Spark"}, {1, 2, 0});
    ASSERT_NE(spark, nullptr) << "made from what was read with the gun";
    EXPECT_NE(spark->getComponent<CoreTestProbe>(), nullptr);
}

// Covers a scene with several root objects that share one set of ids, and the cache of parsed
// files.
TEST_F(ContentFiles, ScenesResolveAcrossRootsAndFilesAreCached) {
    // The first root refers to the second, so references must wait until every root of the scene
    // exists.
    write("Scenes/Arena", R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "CoreTestFields", "other": "b"}]},
        {"id": "b", "name": "B"}]})");
    World world;
    // The scene is registered by its short name, and its file is found under Scenes/.
    world.registerScene(3, "Arena");
    world.loadSceneNow(3);
    Object* a = world.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getComponent<CoreTestFields>()->other.get(), world.find("B"));
    EXPECT_EQ(a->getComponent<CoreTestFields>()->seenAtAwake, "B");

    // Comparing pointers shows that the second load gave back the same parsed document. The
    // rewritten file is seen only after clearCache(), when its list of objects is empty.
    const auto* first = world.content().load("Scenes/Arena");
    write("Scenes/Arena", R"({"objects": []})");
    EXPECT_EQ(world.content().load("Scenes/Arena"), first) << "parsed once";
    world.content().clearCache();
    EXPECT_TRUE(world.content().load("Scenes/Arena")->at("objects").empty());
}

// A scene read on another thread (while the window opens) builds as it would have, from what
// was read then; what was wrong with a file is logged once, not again when the scene loads.
TEST_F(ContentFiles, AScenePreparedInTheBackgroundLoadsAsItWouldAndLogsOnce) {
    write("Parts/Wheel", R"({"name": "Wheel", "components": [{"type": "CoreTestFields", "count": 3}]})");
    write("Fx/Spark", R"({"name": "Spark"})");
    // Holds one deliberate mistake, a string for "count". It is met in the background read, so the
    // test can see whether the later load reports it a second time.
    write("Scenes/Arena", R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "CoreTestFields", "other": "b", "prefab": "Fx/Spark",
                                                 "count": "many"}]},
        {"id": "b", "prefab": "Parts/Wheel", "name": "B"}]})");
    write("Scenes/Broken", R"({"objects": [)");
    World world;
    world.registerScene(3, "Arena");
    world.registerScene(4, "Broken");
    world.registerScene(5, "Missing");
    log::Capture capture;
    world.content().prepareInBackground("Scenes/Arena");
    world.loadSceneNow(3);  // waits for it
    Object* a = world.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getComponent<CoreTestFields>()->other.get(), world.find("B"));
    EXPECT_EQ(a->getComponent<CoreTestFields>()->seenAtAwake, "B");
    EXPECT_EQ(world.find("B")->getComponent<CoreTestFields>()->count, 3);
    // One line for the background read and the load together; a second line would mean that the
    // file had been read or checked twice.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Scenes/Arena.json: objects[0].components[0] (CoreTestFields).count"), std::string::npos);
    // The scene names the spark only in a prefab field, so removing its file shows that the
    // background read followed such fields too.
    fs::remove(dir_ / "Fx/Spark.json");
    EXPECT_NE(world.instantiate(PrefabRef{"Fx/Spark"}, {0, 0, 0}), nullptr) << "its prefabs were read with it";

    for (const char* name : {"Broken", "Missing"}) {
        SCOPED_TRACE(name);
        // The capture goes on collecting across both rounds, so each round measures from its own
        // start. It holds one line before "Broken", two after the first load and three after the
        // second.
        const size_t before = capture.lines().size();
        // Preparing a file that cannot be used must not throw here; its failure shows as a single
        // log line by the time the load has finished.
        world.content().prepareInBackground(std::string("Scenes/") + name);
        world.loadSceneNow(std::string(name) == "Broken" ? 4 : 5);
        ASSERT_EQ(capture.lines().size(), before + 1);
        EXPECT_NE(capture.lines().back().find(std::string("Scenes/") + name + ".json"), std::string::npos);
        world.loadSceneNow(std::string(name) == "Broken" ? 4 : 5);
        EXPECT_EQ(capture.lines().size(), before + 2) << "a later load reads it again and says why it fails";
    }
}

// A file is read once; each build is the file's tree anew, with its own references, and what
// was wrong in the file is logged at the reading, not again at every build.
TEST_F(ContentFiles, EachFileIsReadOnceAndEveryBuildIsItsOwn) {
    // Holds two kinds of mistake. The wrong "count" is a fault of the text and is found at
    // reading. The "probe" of the kid names a root that has no such component, which can be seen
    // only once objects exist.
    write("Fx/Puff", R"({"id": "root", "name": "Puff",
        "components": [{"type": "CoreTestFields", "other": "root", "count": "many", "mode": "Run", "mass": 4,
                        "points": [[0, 1], [2, 3]], "tint": "#ff0000"}],
        "children": [{"id": "kid", "name": "Kid", "position": [1, 0],
                      "components": [{"type": "CoreTestFields", "other": "kid", "probe": "root"}]}]})");
    World world;
    log::Capture capture;
    Object* a = world.content().instantiate("Fx/Puff", std::nullopt, std::nullopt, nullptr);
    ASSERT_NE(a, nullptr);
    const size_t logged = capture.lines().size();
    EXPECT_TRUE(capture.contains("Fx/Puff.json: root.components[0] (CoreTestFields).count: expected an integer"));
    EXPECT_TRUE(capture.contains("(CoreTestFields).probe: object 'Puff' has no component of the referenced type"));

    auto* fa = a->getComponent<CoreTestFields>();
    // Changes fields on the first build that the file also sets, so the second build would show
    // the change if the two shared data.
    fa->mode = TestMode::Jump;  // a change to one build is not a change to the file
    fa->points.clear();
    write("Fx/Puff", "{}");     // nor is a change on disk once the file is read
    // The position passed here replaces that of the root alone. The kid keeps its offset of (1, 0)
    // from the file and so ends at x = 5 + 1 = 6.
    Object* b = world.content().instantiate("Fx/Puff", Vec3{5, 0, 0}, std::nullopt, nullptr);
    ASSERT_NE(b, nullptr);
    auto* fb = b->getComponent<CoreTestFields>();
    // Each build's "root" must lead to its own object. A reference resolved once and kept with the
    // file would point the second build at the first.
    EXPECT_EQ(fb->other.get(), b);
    EXPECT_EQ(fa->other.get(), a);
    EXPECT_EQ(b->find("Kid")->getComponent<CoreTestFields>()->other.get(), b->find("Kid"));
    EXPECT_EQ(fb->count, 0) << "the default is kept";
    EXPECT_EQ(fb->mode, TestMode::Run);
    EXPECT_EQ(fb->mass(), 4) << "set through its setter";
    ASSERT_EQ(fb->points.size(), 2u);
    EXPECT_EQ(fb->points[1], Vec2(2, 3));
    EXPECT_EQ(fb->tint, Color::hex(0xff0000));
    EXPECT_EQ(b->find("Kid")->transform().position(), Vec3(6, 0, 0));
    // Only the reference, which depends on the objects built, is checked again.
    ASSERT_EQ(capture.lines().size(), logged + 1);
    // The one new line must be the reference message; the complaint about "count" is not repeated.
    EXPECT_NE(capture.lines().back().find("has no component of the referenced type"), std::string::npos);
}

// One row of the table below: files to write, what to load, and what must then be true of the
// result and the log.
struct BrokenCase {
    std::string name;
    // Pairs of resource name, without the extension, and file text. An empty list leaves nothing
    // on disk, for cases about missing files and refused paths.
    std::vector<std::pair<std::string, std::string>> files;
    std::string load;    // resource to instantiate (a scene when it starts with "Scenes/")
    bool yieldsObject;   // the load goes on without the bad part
    std::vector<std::string> expected;  // in the log
    // Optional closer look at the built object. It is not run for scenes, which give back no
    // object.
    std::function<void(Object*)> check = {};
};

// Wraps an empty object in the given number of levels: 2 gives {"children": [{"children": [{}]}]},
// which is three objects inside each other.
std::string deeplyNested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Runs each row in its own folder and world, checks whether the load gave a result, looks for the
// expected messages and then runs a frame.
TEST_F(ContentFiles, BrokenFilesAreLoggedWithFileAndPlaceAndNeverCrash) {
    const std::vector<BrokenCase> cases = {
        {"missing file", {}, "Nope/Missing", false, {"Nope/Missing.json: cannot read the file"}},
        {"invalid JSON", {{"Bad", "{\n  \"name\": \"A\",\n  \"tag\": \n}"}}, "Bad", false,
         {"Bad.json: invalid JSON", "line 4"}},
        {"not an object", {{"List", "[1, 2]"}}, "List", false, {"List.json: expected an object at the top"}},
        {"unknown type",
         {{"T", R"({"components": [{"type": "CoreTestProbe"}, {"type": "NoSuchType"}]})"}}, "T", true,
         {"T.json: root.components[1]: unknown component type 'NoSuchType'"},
         [](Object* o) { EXPECT_EQ(o->components().size(), 1u); }},
        {"unknown field", {{"F", R"({"components": [{"type": "CoreTestFields", "spede": 2}]})"}}, "F", true,
         {"F.json: root.components[0] (CoreTestFields).spede: unknown field"}},
        {"wrong value type",
         {{"W", R"({"children": [{"components": [{"type": "CoreTestFields", "speed": "fast", "count": 4}]}]})"}},
         "W", true, {"W.json: root.children[0].components[0] (CoreTestFields).speed: expected a number"},
         [](Object* o) {
             // The component sits on a child of the root, so the search has to go down the tree.
             auto* f = o->getComponentInChildren<CoreTestFields>();
             EXPECT_EQ(f->speed, 1.5f) << "the bad field keeps its default";
             EXPECT_EQ(f->count, 4) << "the good ones are still set";
         }},
        {"missing id", {{"R", R"({"components": [{"type": "CoreTestFields", "other": "ghost"}]})"}}, "R", true,
         {"R.json: root.components[0] (CoreTestFields).other: no object with id 'ghost' in this file"},
         [](Object* o) { EXPECT_FALSE(o->getComponent<CoreTestFields>()->other); }},
        {"missing id in a binding",
         {{"B", R"({"components": [{"type": "CoreTestFields", "onHit": {"target": "ghost", "op": "ping"}}]})"}}, "B",
         true, {"B.json: root.components[0] (CoreTestFields).onHit: binding: no object with id 'ghost'"}},
        {"reference to a missing component",
         {{"C", R"({"id": "me", "components": [{"type": "CoreTestFields", "probe": "me"}]})"}}, "C", true,
         {"C.json: root.components[0] (CoreTestFields).probe: object 'Object' has no component of the referenced type"}},
        {"unsafe path", {}, "../etc/passwd", false, {"'../etc/passwd' is not a safe resource path"}},
        {"absolute path", {}, "/etc/passwd", false, {"'/etc/passwd' is not a safe resource path"}},
        {"backslash", {}, "Level\\A01", false, {"is not a safe resource path"}},
        {"odd character", {}, "Level/A01;rm", false, {"is not a safe resource path"}},
        {"empty segment", {}, "Level//A01", false, {"is not a safe resource path"}},
        {"unsafe nested prefab", {{"U", R"({"children": [{"prefab": "../x"}]})"}}, "U", true,
         {"U.json: root.children[0].prefab: '../x' is not a safe resource path"}},
        {"self-including prefab", {{"Loop", R"({"name": "L", "children": [{"prefab": "Loop"}]})"}}, "Loop", true,
         {"Loop.json: root.children[0].prefab: 'Loop' includes itself"}},
        {"prefabs including each other",
         {{"A", R"({"children": [{"prefab": "B"}]})"}, {"B", R"({"children": [{"prefab": "A"}]})"}}, "A", true,
         {"B.json: root.children[0].prefab: 'A' includes itself"}},
        {"missing nested prefab", {{"N", R"({"children": [{"prefab": "Gone"}]})"}}, "N", true,
         {"Gone.json: cannot read the file", "N.json: root.children[0].prefab: cannot load 'Gone'"}},
        {"invalid nested prefab", {{"M", R"({"children": [{"prefab": "Broken"}]})"}, {"Broken", "{,}"}}, "M", true,
         {"Broken.json: invalid JSON", "M.json: root.children[0].prefab: cannot load 'Broken'"}},
        {"layer out of range", {{"L", R"({"layer": 40})"}}, "L", true, {"L.json: root.layer: expected an integer 0..31"}},
        {"duplicate id", {{"D", R"({"id": "x", "children": [{"id": "x"}]})"}}, "D", true,
         {"D.json: root.children[0].id: the id 'x' is used twice"}},
        {"components not a list", {{"K", R"({"components": {"type": "CoreTestProbe"}})"}}, "K", true,
         {"K.json: root.components: expected an array"}},
        {"component without a type", {{"Y", R"({"components": [{"label": "x"}]})"}}, "Y", true,
         {"Y.json: root.components[0]: \"type\" must name a component type"}},
        {"unknown object key", {{"Q", R"({"nmae": "x"})"}}, "Q", true, {"Q.json: root.nmae: unknown key"}},
        {"nested too deep", {{"Deep", deeplyNested(100)}}, "Deep", true, {"Deep.json: root", "nested more than 64 deep"}},
        {"scene without objects", {{"Scenes/Empty", R"({"name": "x"})"}}, "Scenes/Empty", false,
         {"Scenes/Empty.json: a scene file is"}},
        {"bad field in a scene",
         {{"Scenes/S", R"({"objects": [{}, {}, {"components": [{"type": "CoreTestFields", "speed": "x"}]}]})"}},
         "Scenes/S", true, {"Scenes/S.json: objects[2].components[0] (CoreTestFields).speed: expected a number"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name is also its folder name, so names must differ. Separate folders keep
        // files such as "A" or "Broken" from being found by another row.
        fs::path caseDir = dir_ / c.name;
        Content::setAssetRoot(caseDir.string());
        for (auto& [path, text] : c.files) {
            fs::path p = caseDir / (path + ".json");
            fs::create_directories(p.parent_path());
            std::ofstream(p) << text;
        }
        // A new world and a new capture for each row, so objects and log lines of one case cannot
        // satisfy or upset the next.
        World world;
        log::Capture capture;
        Object* o = nullptr;
        bool loaded;
        // rfind() with position 0 can match only at the start, so this is a test for the prefix.
        // Scenes are loaded and report a bool; other resources give an object or null.
        if (c.load.rfind("Scenes/", 0) == 0) {
            loaded = world.content().loadScene(c.load);
        } else {
            o = world.content().instantiate(c.load, std::nullopt, std::nullopt, nullptr);
            loaded = o != nullptr;
        }
        EXPECT_EQ(loaded, c.yieldsObject);
        // Messages may come in any order and among others; each wanted text just has to appear
        // somewhere.
        for (const std::string& want : c.expected)
            EXPECT_TRUE(capture.contains(want)) << "wanted: " << want << "\ngot: "
                                                << (capture.lines().empty() ? "(nothing)" : capture.lines()[0]);
        // A check would dereference the object, so it is skipped when the load gave none.
        if (c.check && o) c.check(o);
        world.frame(0.02f);  // and the world runs on
    }
}

// Checks the mapping from resource names to file paths, in both the accepted and the refused
// forms.
TEST_F(ContentFiles, ResolvePathKeepsInsideTheAssetFolder) {
    // The extension is added when it is missing and not doubled when it is there, so both
    // spellings lead to one file.
    EXPECT_EQ(Content::resolvePath("Level/A07"), dir_.string() + "/Level/A07.json");
    EXPECT_EQ(Content::resolvePath("Level/A07.json"), dir_.string() + "/Level/A07.json");
    // Besides the empty name, these try a leading slash, parent and current-folder segments, a
    // backslash, a space, an empty segment, a trailing slash, a drive letter and a line break.
    // Note that "a/../b" is refused although it would stay inside the folder.
    for (const char* bad : {"", "/abs", "../up", "a/../b", "a\\b", "a b", "a//b", "./a", "a/", "C:/x", "a\n"})
        EXPECT_EQ(Content::resolvePath(bad), "") << bad;
    // exists() takes a resource name like the loads do, without folder or extension.
    write("Here", "{}");
    EXPECT_TRUE(Content::exists("Here"));
    EXPECT_FALSE(Content::exists("There"));
}

}  // namespace
}  // namespace engine::test
