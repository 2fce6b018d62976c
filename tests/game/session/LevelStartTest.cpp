// From the level number to a level on screen with the chosen bike at its spawn point.
#include "SessionFixture.h"

#include "engine/render/FollowCamera.h"
#include "game/GameSetup.h"
#include "game/save/ListDataBike.h"
#include "game/session/LevelOrder.h"

namespace game::test {
namespace {

// Writes small level files, starts a gameplay scene and checks what the first frame made of them:
// level, limits, bike, camera, clock, events and coin table. The inputs go through Data, the
// launch options or the seamless object and must be in place before that frame, because the level
// start reads them there. Tests that try several cases call TearDown and SetUp themselves, so each
// case gets its own fixture and has to write its level files again.
class LevelStartTest : public SessionTest {
protected:
    // Starts a gameplay scene for level n with this order; answers the level played.
    std::string play(int n, const std::string& order) {
        // The number and the order are stored before the scene is built, as the level start takes
        // both from the store. The frame then runs the start, which fills cdm.
        Data::levelSelected(n);
        Data::Map_load_oder(order);
        buildScene();
        frames(1);
        return game->cdm;
    }
};

TEST(LevelOrder, NamesAndTheirChecks) {
    struct Case { const char* order; int n; const char* name; };
    // Numbers count from 1, and one outside the order gives A00. An order without an underscore
    // gives A00 even for number 1. An empty name between separators comes back empty: "_" splits
    // into two empty names, so number 1 gives "". Refusing such a name is left to isLevelName.
    const Case cases[] = {
        {"A01_A02_A03", 1, "A01"}, {"A01_A02_A03", 3, "A03"}, {"A01_A02_A03", 4, "A00"},
        {"A01_A02_A03", 0, "A00"}, {"A01_A02_A03", -2, "A00"}, {"A01", 1, "A00"},
        {"A01__A03", 2, ""},       {"_", 1, ""},              {"", 1, "A00"},
    };
    for (const Case& c : cases) EXPECT_EQ(levelNameFor(c.order, c.n), c.name) << c.order << " #" << c.n;

    for (const char* ok : {"A00", "a7z", "999"}) EXPECT_TRUE(isLevelName(ok)) << ok;
    // The last name is three bytes long, two for the accented letter and one for A, so the length
    // alone would let it pass. Its literal is split because A is a hex digit and would otherwise
    // be read as part of the escape.
    for (const char* bad : {"", "A0", "A001", "../", "A/1", "A.1", "A 1", "\xc3\xa9" "A"}) EXPECT_FALSE(isLevelName(bad)) << bad;
}

TEST_F(LevelStartTest, LevelNumberPicksTheLevelOfTheOrder) {
    struct Case { int n; const char* order; const char* played; bool logged; };
    const Case cases[] = {
        {1, "A01_A02_A03", "A01", false},
        {3, "A01_A02_A03", "A03", false},
        {4, "A01_A02_A03", "A00", false},  // beyond the order
        {0, "A01_A02_A03", "A00", false},
        {1, "A01", "A00", false},          // no separator
        {2, "A01__A03", "A00", true},      // an empty name is never a path
        {1, "../../etc_passwd", "A00", true},
        {2, "A01_A/2", "A00", true},
        {2, "A01_A09", "A00", true},       // a name without a level file
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // A09 is left out on purpose: it is a well-formed name, so only the lookup of its file can
        // fail.
        for (const char* name : {"A00", "A01", "A02", "A03"}) writeLevel(name);
        engine::log::Capture log;
        EXPECT_EQ(play(c.n, c.order), c.played) << c.order << " #" << c.n;
        ASSERT_TRUE(game->NewLevel) << c.order;
        EXPECT_EQ(levelNameOfRoot(game->NewLevel->name), c.played);
        // The chosen number is kept even when A00 is played in its place.
        EXPECT_EQ(game->levelLuu, c.n);
        // An error is logged only when the order yields a name that can't be used.
        // "../../etc_passwd" splits at the underscore, so number 1 yields "../../etc", which is
        // refused and logged. A number outside the order falls back to A00 silently.
        EXPECT_EQ(log.contains("error: "), c.logged) << c.order << " #" << c.n;
        // The label shows the number, not the name.
        EXPECT_EQ(textOf(canvas->textLevel), engine::concat("#", c.n));
        EXPECT_EQ(textOf(canvas->textLevelNB), engine::concat("#", c.n));
    }
}

TEST_F(LevelStartTest, MissingFallbackLevelIsReportedAndTheSceneStillRuns) {
    // Neither A05 nor the fallback A00 has a file, so both lookups fail. cdm still reads A00, but
    // no level object exists.
    writeLevel("A01");
    engine::log::Capture log;
    EXPECT_EQ(play(2, "A01_A05"), "A00");
    EXPECT_FALSE(game->NewLevel);
    EXPECT_TRUE(log.contains("fatal content error"));
    frames(5);  // nothing to ride, nothing breaks
}

TEST_F(LevelStartTest, FirstConfigEntryOfTheLevelGivesTheLimits) {
    writeLevel("A00");
    // The root's name has more words after the level name. The config entry is still found under
    // "A02", and its 40, 25 and 12 replace the 44, 33 and 22 written here.
    writeLevel("A02", {.rootName = "A02 hills", .timeStart1 = 44, .timeStart2 = 33, .timeStart3 = 22});
    Data::Config_map(R"({"map":[{"name":"A01","timeStart1":1},)"
                     R"({"name":"A02","timeStart1":40,"timeStart2":25,"timeStart3":12},)"
                     R"({"name":"A02","timeStart1":99,"timeStart2":98,"timeStart3":97}]})");
    play(2, "A01_A02");
    LevelController* level = LevelController::instance.get();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->nameLV, "A02");
    EXPECT_FLOAT_EQ(level->timeStart1, 40);
    EXPECT_FLOAT_EQ(level->timeStart2, 25);
    EXPECT_FLOAT_EQ(level->timeStart3, 12);
}

TEST_F(LevelStartTest, TemplateLimitsStayWithoutAnEntryOrWithUnreadableConfig) {
    writeLevel("A00", {.timeStart1 = 44, .timeStart2 = 33, .timeStart3 = 22});
    // Three ways to have no usable entry: a name that differs only in case, the "_" value, and
    // text that doesn't parse as JSON.
    for (const char* config : {R"({"map":[{"name":"a00","timeStart1":1}]})", "_", "{broken"}) {
        Data::Config_map(config);
        play(1, "A01");
        LevelController* level = LevelController::instance.get();
        ASSERT_TRUE(level);
        EXPECT_FLOAT_EQ(level->timeStart1, 44) << config;
        EXPECT_FLOAT_EQ(level->timeStart3, 22) << config;
        // The reset stands at the end of the loop because the first case uses the fixture that
        // gtest has already set up. After the last case, gtest's own TearDown closes the extra
        // SetUp.
        TearDown();
        SetUp();
        writeLevel("A00", {.timeStart1 = 44, .timeStart2 = 33, .timeStart3 = 22});
    }
}

TEST_F(LevelStartTest, SkinComesFromTheTrialElseTheChosenBike) {
    struct Case { const char* tried; const char* chosen; const char* spawned; bool logged; };
    // "_" as the tried skin means no trial, so the chosen bike counts. A trial value that isn't a
    // number doesn't fall through to the chosen bike: "x" with "1" spawns Skin0, not Skin1.
    const Case cases[] = {
        {"2", "0", "Skin2", false},
        {"_", "1", "Skin1", false},
        {"_", "0", "Skin0", false},
        {"x", "1", "Skin0", true},   // not a number
        {"_", "17", "Skin0", true},  // a skin whose template the scene lacks
        {"_", "-1", "Skin0", true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        writeLevel("A00");
        Data::nameSkinTry(c.tried);
        Data::nameBike(c.chosen);
        engine::log::Capture log;
        play(1, "A01");
        engine::Object* bike = spawnedBike();
        ASSERT_TRUE(bike) << c.tried << "/" << c.chosen;
        EXPECT_EQ(bike->name, c.spawned) << c.tried << "/" << c.chosen;
        EXPECT_EQ(log.contains("error: "), c.logged) << c.tried << "/" << c.chosen;
    }
}

TEST_F(LevelStartTest, BikeSpawnsAtTheMarkerWithTheCameraOnIt) {
    writeLevel("A00", {.spawn = {7, 2}, .cameraSize = 6.5f});
    play(1, "A01");
    engine::Object* bike = spawnedBike();
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->transform().position(), (engine::Vec3{7, 2, 0}));
    EXPECT_EQ(bike->parent(), &LevelController::instance->object());
    LevelController* level = LevelController::instance.get();
    EXPECT_EQ(level->cammeraAuto->target.get(), bike);
    EXPECT_FLOAT_EQ(level->cammeraAuto->orthoSize(), 6.5f);
    EXPECT_TRUE(level->isNotZoom);
    EXPECT_FALSE(level->isZoom);
    // The spawn point is also stored in the field from which a checkpoint respawn takes its
    // position.
    EXPECT_EQ(seamless->vtCreatePlayer, (engine::Vec2{7, 2}));
    EXPECT_EQ(textOf(game->textTime), "00:00:00");
    EXPECT_TRUE(shown(canvas->btPause));
    EXPECT_EQ(canvas->panelBG->image, "Backgrounds/bg0");
    EXPECT_EQ(services.eventCount("loading_end"), 1);
    EXPECT_FALSE(music->BG_ingame.empty());  // an in-game track was chosen
}

TEST_F(LevelStartTest, CheckpointRespawnCarriesTheClockAndNeverStartsZoomedOut) {
    writeLevel("A00", {.spawn = {1, 1}, .zoomStart = true});
    buildScene();
    frames(1);
    EXPECT_TRUE(LevelController::instance->isZoom);  // a fresh start zooms out

    // These fields are set by hand to the state after a death beyond a checkpoint at (25, 3), with
    // 40 seconds on the clock.
    seamless->touchCheckPoint = true;
    seamless->vtCreatePlayer = {25, 3};
    seamless->time = 40.0f;
    seamless->min = 0;
    seamless->sec = 40;
    seamless->msec = 0;
    seamless->StopTime();  // the death stopped it
    world().loadScene(1);
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    engine::Object* bike = spawnedBike();
    ASSERT_TRUE(bike);
    // The checkpoint wins over the level's own marker at (1, 1).
    EXPECT_EQ(bike->transform().position(), (engine::Vec3{25, 3, 0}));
    EXPECT_EQ(textOf(game->textTime), "00:40:00");
    EXPECT_FLOAT_EQ(game->timeL, 40);
    // The level start lets the clock run again and keeps its 40 seconds.
    EXPECT_FALSE(seamless->stopRunTime);
    EXPECT_FLOAT_EQ(seamless->time, 40.0f);
    // The level file still asks for the zoomed-out start, so the respawn has to clear zoomStart on
    // the loaded level.
    EXPECT_FALSE(LevelController::instance->isZoom);
    EXPECT_FALSE(LevelController::instance->zoomStart);
}

TEST_F(LevelStartTest, FirstStartIsLoggedOncePerLevelName) {
    writeLevel("A00");
    writeLevel("A01");
    Data::day(3);
    Data::session(7);
    Data::theFirstDay(true);
    Data::now(kFixtureDate);  // the launch counts the session, not a new day
    play(1, "A01_A02");
    frames(1);
    // The restart loads the gameplay scene again, which makes a second start of A01: level_start
    // is counted twice, first_level_start once.
    game->ActionAfterRestart();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    EXPECT_EQ(services.eventCount("level_start"), 2);
    EXPECT_EQ(services.eventCount("first_level_start"), 1);
    const auto* start = services.lastEvent("level_start");
    ASSERT_TRUE(start);
    // The comparison is on the dumped text, so the order of the members and the quotes around the
    // numbers matter too. Session 7 has become 8 through the launch.
    EXPECT_EQ((*start)["parameters"].dump(), R"({"level_name":"A01","day":"3","session":"8"})");
    EXPECT_EQ(Data::getRawInt("firstStartLevelA01", 0), 1);
}

TEST_F(LevelStartTest, LevelFileIsPlayedWhenItsRootIsNamedLikeALevel) {
    writeLevel("A00");
    writeLevel("T01", {.rootName = "T01 test ramp", .spawn = {9, 1}});
    writeLevel("BAD", {.rootName = "x/"});
    struct Case { const char* file; const char* played; bool logged; };
    // The root's name decides, not the file's: "T01 test ramp" gives T01, while "x/" is no level
    // name and leads to A00, as a missing file does.
    const Case cases[] = {{"T01", "T01", false}, {"BAD", "A00", true}, {"missing", "A00", true}};
    for (const Case& c : cases) {
        LaunchOptions options;
        options.levelFile = engine::concat(engine::Content::assetRoot(), "/Level/", c.file, ".json");
        // The options have to be installed before the scene is built. play() isn't used, since the
        // file and not the number and order picks the level.
        installGame(world(), Data::store(), options);
        engine::log::Capture log;
        buildScene();
        frames(1);
        EXPECT_EQ(game->cdm, c.played) << c.file;
        EXPECT_EQ(LevelController::instance->nameLV, c.played) << c.file;
        EXPECT_EQ(log.contains("error: "), c.logged) << c.file;
        // Empty options are put back so that the level file doesn't carry over into the next case
        // or test.
        installGame(world(), Data::store(), {});
        TearDown();
        SetUp();
        writeLevel("A00");
        writeLevel("T01", {.rootName = "T01 test ramp", .spawn = {9, 1}});
        writeLevel("BAD", {.rootName = "x/"});
    }
}

TEST_F(LevelStartTest, CoinTableFromTheStoreElseBuiltInStars) {
    writeLevel("A00");
    Data::Coin_levelcomplete(R"({"coin_earn_to_video":250,"star_0":1,"star_2":3})");
    play(1, "A01");
    EXPECT_EQ(game->coin_earn_to_video, 250);
    EXPECT_EQ(game->coint_0_star, 1);
    EXPECT_EQ(game->coint_1_star, 700);  // missing member: the record's default
    EXPECT_EQ(game->coint_2_star, 3);

    TearDown();
    SetUp();
    writeLevel("A00");
    Data::Coin_levelcomplete("_");
    Data::levelSelected(1);
    // The scene is built without play() because the 77 has to be set between the build and the
    // first frame, in which the start reads the coin table.
    buildScene();
    game->coin_earn_to_video = 77;  // as set on the scene's object
    frames(1);
    EXPECT_EQ(game->coin_earn_to_video, 77);
    EXPECT_EQ(game->coint_0_star, 500);
    EXPECT_EQ(game->coint_3_star, 1500);
}

}  // namespace
}  // namespace game::test
