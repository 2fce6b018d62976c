// SIGKILL at random moments of headless runs that finish level 1 and earn coins, all on one data
// folder. After each kill the store opens intact (nothing moved aside as corrupt), every value a
// finished run reported is there, and no counter goes back.
//
// MOTOFLIP_CRASH_ROUNDS sets the number of kills (50 by default), MOTOFLIP_CRASH_SEED the seed of
// their moments (printed, so that a failing loop can be run again).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "Child.h"
#include "Scenario.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

struct Counters {
    int coins = 0, finishes = 0, sessions = 0, unlock = 1;
};

// What the store holds, opened as the next launch would open it.
bool readStore(const std::string& dir, Counters& out) {
    auto store = engine::Preferences::open(dir);
    if (!store) return false;
    out.coins = store->getInt("coin", 0);
    out.finishes = store->getInt("countCompleteLevel", 0);
    out.sessions = store->getInt("session", 0);
    out.unlock = store->getInt("levelUnlock", 1);
    return true;
}

bool anythingMovedAside(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

int fromEnvironment(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(CrashConsistency, KillsAtRandomMomentsLoseNothingARunAcknowledged) {
    engine::log::setQuiet(true);
    GameRun folder;  // only for its data folder
    const std::string script = folder.dataDir() + "/gas.script";
    std::ofstream(script) << "0 down gas\n";
    const std::vector<std::string> args{"--headless", "--level", "1", "--script", script, "--max-seconds", "40",
                                        "--data-dir", folder.dataDir() + "/data", "--pref", scenario::kNoSkinOffers};
    const std::string dir = folder.dataDir() + "/data";

    // One whole run first: it finishes, pays, and tells how long a run takes here.
    const auto started = std::chrono::steady_clock::now();
    {
        Child first(args);
        ASSERT_EQ(first.wait(), 0);
        const nlohmann::json report = first.report();
        ASSERT_TRUE(report.is_object());
        ASSERT_TRUE(report["finished"].get<bool>()) << report.dump();
    }
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const int rounds = fromEnvironment("MOTOFLIP_CRASH_ROUNDS", 50);
    const unsigned seed = static_cast<unsigned>(fromEnvironment("MOTOFLIP_CRASH_SEED", static_cast<int>(std::random_device{}())));
    std::printf("crash loop: %d rounds, seed %u, a run takes %.3f s\n", rounds, seed, runSeconds);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> moment(0, runSeconds * 1.2);

    Counters before;
    ASSERT_TRUE(readStore(dir, before));
    int killed = 0, finished = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round << " (seed " << seed << ")");
        Child run(args);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(rng)));
        run.killNow();
        const int status = run.wait();
        const nlohmann::json report = run.report();
        Counters acknowledged = before;
        if (status == 0 && report.is_object()) {
            ++finished;
            acknowledged.coins = report["coins"].get<int>();
            acknowledged.unlock = report["levelUnlock"].get<int>();
        } else {
            ++killed;
        }

        Counters after;
        ASSERT_TRUE(readStore(dir, after)) << "the store opens after the kill";
        ASSERT_FALSE(anythingMovedAside(dir)) << "no kill leaves a corrupt store";
        EXPECT_GE(after.coins, acknowledged.coins);
        EXPECT_GE(after.finishes, before.finishes);
        EXPECT_GE(after.sessions, before.sessions);
        EXPECT_GE(after.unlock, acknowledged.unlock);
        if (::testing::Test::HasFailure()) break;
        before = after;
    }
    std::printf("crash loop: %d runs killed, %d finished first; %d coins, %d finishes saved\n", killed, finished,
                before.coins, before.finishes);
    EXPECT_GT(killed, 0);
    EXPECT_GT(before.coins, 0);
    engine::log::setQuiet(false);
}

}  // namespace
}  // namespace scenario
