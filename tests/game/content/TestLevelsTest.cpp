// The test levels under tests/game/levels: each puts one zone or killer in the bike's way and
// plays out as its name says (they are also run by hand: motoflip --headless --level-file ...).
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/session/GameController.h"

namespace game::test {
namespace {

const std::string kLevels = MOTOFLIP_TEST_DIR "/game/levels/";

// One row of the table: a level file's name without its extension and the outcome its ride must
// have.
struct Expect {
    const char* level;
    bool finishes;
    // Compared as a prefix of the recorded cause, so "die" also accepts "die in shell: Spikes".
    const char* deathCause;  // "" when it must not die
    // Any value above 0 switches the lean on; the flips counted must then equal it exactly, so a
    // row with 0 fails on an unplanned flip.
    int flips;               // 1: the rider holds the back lean from take-off until the bike is round
};

void PrintTo(const Expect& e, std::ostream* os) { *os << e.level; }

class TestLevel : public ::testing::TestWithParam<Expect> {};

TEST_P(TestLevel, PlaysOutAsItsNameSays) {
    const Expect e = GetParam();
    // The stats outlive a single run: a death left over from the previous level would end the loop
    // below after its first frame.
    resetBikeRunStats();
    // Starts before the game is created, so that errors logged while the level loads are caught as
    // well.
    engine::log::Capture capture;
    GameRun run("_", 1, kLevels + e.level + ".json");
    ASSERT_TRUE(run.untilRide()) << e.level;
    ASSERT_TRUE(run.ui().pressByName("gas"));
    bool finished = false, airborne = false, leaning = false, flipped = false;
    // At 60 frames a second this allows 50 s, or 3000 frames. A ride ends at the finish, at a
    // death or when the frames run out; a row with neither finish nor death, such as RisingPlank,
    // takes the last way.
    for (int frame = 0; frame < 60 * 50 && !finished; ++frame) {
        newBikeController* bike = newBikeController::instance.get();
        if (e.flips > 0 && bike && !flipped) {
            // Stays set once the bike has been off the ground above y = 2, so a low hop does not
            // start the lean and a later landing does not cancel it.
            airborne = airborne || (!bike->isGround && bike->transform().position().y > 2);
            // Tried again each frame until the press succeeds.
            if (airborne && !leaning) leaning = run.ui().pressByName("ccw");
            // Let go 30 degrees short of a full turn. From then on flipped skips this whole block,
            // so the lean is not pressed a second time.
            if (leaning && bike->bodyAngle() >= 330) {
                run.ui().releaseByName("ccw");
                flipped = true;
            }
        }
        run.frames(1);
        GameController* game = GameController::instance.get();
        finished = game && game->isFinished;
        // Tested after the finish has been read, so a frame that brings both records both.
        if (bikeRunStats().deaths > 0) break;
    }
    EXPECT_TRUE(errors(capture).empty()) << e.level << ":\n" << joined(errors(capture));
    EXPECT_EQ(finished, e.finishes) << e.level;
    // Checked both ways: a row with a cause must see a death, and a row without one must not.
    EXPECT_EQ(bikeRunStats().deaths > 0, *e.deathCause != '\0') << e.level << ": " << bikeRunStats().deathCause;
    if (*e.deathCause) {
        EXPECT_EQ(bikeRunStats().deathCause.rfind(e.deathCause, 0), 0u) << bikeRunStats().deathCause;
    }
    EXPECT_EQ(bikeRunStats().flips, e.flips) << e.level;
}

// The level name becomes the test's name, so each must be unique and made of characters gtest
// allows there.
INSTANTIATE_TEST_SUITE_P(
    Levels, TestLevel,
    ::testing::Values(Expect{"Kicker", true, "", 1}, Expect{"DieWall", false, "die", 0},
                      Expect{"DieZone", false, "die in shell: Spikes", 0},
                      Expect{"HeadBar", false, "head on ground: HeadBar", 0}, Expect{"DragZone", true, "", 0},
                      Expect{"SlowZone", true, "", 0}, Expect{"SpeedBoost", true, "", 0},
                      Expect{"GravityZone", true, "", 0}, Expect{"CarryZone", true, "", 0},
                      Expect{"BounceZone", true, "", 0}, Expect{"BounceTag", true, "", 0},
                      Expect{"RatioZones", true, "", 0}, Expect{"CameraZones", true, "", 0},
                      Expect{"TrickZone", true, "", 0}, Expect{"CheckpointRun", true, "", 0},
                      Expect{"CheckpointDeath", false, "die", 0},
                      Expect{"Cannon", false, "die in shell: Cannonball", 0}, Expect{"CrateChain", true, "", 0},
                      Expect{"Pieces", true, "", 0}, Expect{"Turning", true, "", 0},
                      Expect{"Relays", true, "", 0}, Expect{"TrapYard", true, "", 0},
                      // The rising plank blocks the gas held from the start; the slab wants the brake.
                      Expect{"RisingPlank", false, "", 0}, Expect{"Lift", true, "", 0},
                      Expect{"SlidingWall", false, "die in shell: Spikes", 0}, Expect{"CartRide", true, "", 0},
                      Expect{"JumpPads", true, "", 0}, Expect{"Ladder", true, "", 0}, Expect{"Presses", true, "", 0},
                      Expect{"WreckingBall", true, "", 0}, Expect{"SwingBlade", true, "", 0},
                      Expect{"WaterSaw", false, "saw in water: Saw", 0}, Expect{"Wind", true, "", 0},
                      Expect{"ObjectYard", true, "", 0}),
    [](const auto& info) { return std::string(info.param.level); });

TEST(TestLevels, EveryFileIsCovered) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kLevels))
        files += entry.path().extension() == ".json";
    // Equals the number of rows above. A new file needs both its row and a higher count here, as
    // nothing compares the names themselves.
    EXPECT_EQ(files, 34u) << "a new test level wants its row in the table above";
}

}  // namespace
}  // namespace game::test
