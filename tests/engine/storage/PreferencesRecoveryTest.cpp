// The preferences store when things go wrong: a damaged file, a second running game, a
// folder that cannot be made, a disk that fills up.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "tests/engine/storage/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Files named prefs.sqlite.corrupt-<time>[-n], without SQLite's companions.
std::vector<std::string> movedAside(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite.corrupt-") && !companion) found.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting makes the indexes used by the tests
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// A real store file, several pages long, as the game leaves it after a clean exit.
std::string realDatabaseBytes() {
    TempDir dir;
    {
        // 300 values of 200 bytes make 60000 bytes before keys and overhead, over 14 pages of
        // 4096. The inner scope closes the store before its file is read, while the folder still
        // exists.
        auto prefs = Preferences::open(dir.path());
        for (int i = 0; i < 300; ++i)
            prefs->setString("key" + std::to_string(i),
                             std::string(200, static_cast<char>('a' + i % 26)));
    }
    return readBytes(dir.file(Preferences::kFileName));
}

class PreferencesRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    TempDir tmp;
};

TEST_F(PreferencesRecoveryTest, ACorruptFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    const std::string real = realDatabaseBytes();
    // The damage below reaches into the fourth page, and the half file should also keep several
    // pages, so a smaller file would not test what the labels say.
    ASSERT_GT(real.size(), 8u * 4096);
    // A fixed seed gives the same noise in every run.
    std::mt19937 rng(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string scrambledPage = real;
    // Offset 12288 is where the fourth page starts. The file header on the first page stays
    // intact, so this damage cannot be noticed from the header alone.
    std::fill_n(scrambledPage.begin() + 3 * 4096, 64, '\xff');  // a b-tree page's header

    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"text", "this is not a database, it is a note the player left here\n"},
        {"noise", noise},
        {"header only", real.substr(0, 50)},
        {"first page only", real.substr(0, 4096)},
        {"cut mid-page", real.substr(0, 4096 * 3 + 1000)},
        {"half", real.substr(0, real.size() / 2)},
        {"scrambled page", scrambledPage},
    };
    for (const auto& [label, bytes] : damaged) {
        SCOPED_TRACE(label);
        TempDir dir;
        writeBytes(dir.file(Preferences::kFileName), bytes);
        log::Capture capture;
        std::string error;
        auto prefs = Preferences::open(dir.path(), &error);
        // Corruption is not an open failure: the caller gets a working, empty store, and the
        // damage shows only in the log and in the file moved aside.
        ASSERT_TRUE(prefs) << error;

        const auto aside = movedAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), bytes);  // byte for byte
        EXPECT_TRUE(capture.contains("error: prefs: " + prefs->filePath() + " is corrupt"));
        EXPECT_TRUE(capture.contains(aside[0]));

        EXPECT_FALSE(prefs->hasKey("key1"));
        EXPECT_EQ(prefs->getString("key1", "default"), "default");
        ASSERT_TRUE(prefs->setInt("coin", 9));
        // The store must be closed before the folder is opened again, since a second store on it
        // would be refused.
        prefs.reset();
        auto reopened = Preferences::open(dir.path());
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->getInt("coin", 0), 9);
        EXPECT_EQ(movedAside(dir.path()).size(), 1u);  // the fresh store is not suspect
    }
}

// A stale -wal beside a fresh database must not be replayed into it: it moves with its file.
TEST_F(PreferencesRecoveryTest, CompanionFilesMoveWithTheCorruptFile) {
    const std::string db = tmp.file(Preferences::kFileName);
    writeBytes(db, "not a database at all, but long enough to have a header....................."
                   "..........................................................................");
    writeBytes(db + "-wal", "left over log");
    writeBytes(db + "-shm", "left over index");
    auto prefs = Preferences::open(tmp.path());
    ASSERT_TRUE(prefs);
    const auto aside = movedAside(tmp.path());
    ASSERT_EQ(aside.size(), 1u);
    // The log keeps the moved database's name plus its suffix, so the pair still belongs together
    // for SQLite.
    EXPECT_EQ(readBytes(aside[0] + "-wal"), "left over log");
    EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
    EXPECT_FALSE(prefs->hasKey("anything"));
}

// Two damaged files found within the same second keep both copies.
TEST_F(PreferencesRecoveryTest, RepeatedCorruptionKeepsEveryCopy) {
    const std::string db = tmp.file(Preferences::kFileName);
    for (const char* garbage : {"first garbage", "second garbage"}) {
        writeBytes(db, garbage);
        // The returned store is a temporary and closes at the end of this statement, which frees
        // the folder for the next round.
        ASSERT_TRUE(Preferences::open(tmp.path()));
    }
    const auto aside = movedAside(tmp.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    // The names decide the order of the two copies, so the contents are sorted and the check does
    // not depend on how the names were numbered.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PreferencesRecoveryTest, ASecondStoreOnTheSameFolderIsRefused) {
    auto first = Preferences::open(tmp.path());
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->setInt("session", 1));

    log::Capture capture;
    std::string error;
    // Refused although both stores are in the same process, so the exclusion covers two stores in
    // one program as well as two programs.
    EXPECT_FALSE(Preferences::open(tmp.path(), &error));
    const std::string expected = "another running program already uses the data folder " + tmp.path();
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(capture.contains(expected));

    EXPECT_TRUE(first->setInt("session", 2));  // the running one is untouched
    // Closing the first store releases the folder; the next open then succeeds and finds the value
    // written after the refusal.
    first.reset();
    auto second = Preferences::open(tmp.path(), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->getInt("session", 0), 2);
}

TEST_F(PreferencesRecoveryTest, AFolderThatCannotBeMadeFailsTheOpen) {
    writeBytes(tmp.file("plainfile"), "x");
    // The last two cases use a plain file as the folder itself and as the parent of one, so no
    // directory can be created there.
    for (const std::string& dir : {std::string(), tmp.file("plainfile"), tmp.file("plainfile/sub")}) {
        SCOPED_TRACE(dir);
        std::string error;
        EXPECT_FALSE(Preferences::open(dir, &error));
        EXPECT_FALSE(error.empty());
    }
}

// The process may not grow files while `body` runs: every write that needs more room fails,
// as on a full disk.
void withFilesFrozen(const std::function<void()>& body) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the size limit raises SIGXFSZ, which by default ends the process. While it is
    // ignored, the write fails with an error instead. It has to be ignored before the limit is set
    // and restored only after the limit is lifted.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit frozen = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    frozen.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &frozen);
    body();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}

TEST_F(PreferencesRecoveryTest, AWriteThatCannotBeCommittedIsKeptAndLandsWithTheNextWrite) {
    auto prefs = Preferences::open(tmp.path());
    ASSERT_TRUE(prefs);
    // Committed before the freeze, so a later 250 can only come from the kept write and not from
    // this value.
    ASSERT_TRUE(prefs->setInt("coin", 100));
    // Far larger than a page, so storing it must make a file grow and therefore fail.
    const std::string big(200000, 'z');
    log::Capture capture;
    withFilesFrozen([&] {
        EXPECT_FALSE(prefs->setString("listSkinUnlock", big));
        EXPECT_FALSE(prefs->setInt("coin", 250));     // joins the kept write, fails with it
        EXPECT_FALSE(prefs->retryPending());
        EXPECT_EQ(prefs->getInt("coin", 0), 250);     // reads answer what the game wrote
        EXPECT_EQ(prefs->getString("listSkinUnlock", ""), big);
    });
    // The log names the key whose write failed.
    EXPECT_TRUE(capture.contains("error: prefs: " + prefs->filePath() +
                                 ": writing key 'listSkinUnlock' failed"));
    EXPECT_TRUE(capture.contains("kept in memory and will be tried again"));
    EXPECT_EQ(prefs->pendingWrites(), 2u);
    // Two set calls failed. The failed retryPending in between is not counted.
    EXPECT_EQ(prefs->failedWrites(), 2);

    // Once there is room again the next write takes the kept ones with it, in one transaction.
    EXPECT_TRUE(prefs->setInt("day", 3));
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    // The failure count is a running total and stays at 2, while the number of pending writes
    // returns to 0.
    EXPECT_EQ(prefs->failedWrites(), 2);
    prefs.reset();
    auto reopened = Preferences::open(tmp.path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getString("listSkinUnlock", ""), big);
    EXPECT_EQ(reopened->getInt("coin", 0), 250);
    EXPECT_EQ(reopened->getInt("day", 0), 3);
}

TEST_F(PreferencesRecoveryTest, KeptWritesLandOnARetryOrAreNamedAsLostWhenTheStoreCloses) {
    {
        auto prefs = Preferences::open(tmp.path());
        ASSERT_TRUE(prefs);
        withFilesFrozen([&] { EXPECT_FALSE(prefs->setString("now", std::string(100000, 'n'))); });
        // The limit is lifted by now, and a retry alone lands the kept write without any new value
        // being set.
        EXPECT_TRUE(prefs->retryPending());
        EXPECT_EQ(prefs->pendingWrites(), 0u);
    }
    auto prefs = Preferences::open(tmp.path());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->getString("now", "").size(), 100000u);
    log::Capture capture;
    withFilesFrozen([&] {
        EXPECT_FALSE(prefs->setString("listBikeSpin", std::string(100000, 's')));
        // The store closes while files are still frozen, so a last attempt on closing cannot save
        // the value and the key has to be reported.
        prefs.reset();
    });
    EXPECT_TRUE(capture.contains("closing with 1 writes that could not be saved (listBikeSpin); they are lost"));
}

}  // namespace
}  // namespace engine
