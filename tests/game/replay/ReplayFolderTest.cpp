// The replays folder: files written whole, the newest runs kept and older ones pruned, the best
// run of each level never pruned; unreadable files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/replay/ReplayFolder.h"
#include "tests/engine/storage/TempDir.h"

namespace game {
namespace {

using engine::test::TempDir;
namespace fs = std::filesystem;

// Builds the smallest run these tests need. The time goes into both runTime and finishClock. The
// result is shared because the folder's worker may still be writing it after save() has returned.
std::shared_ptr<const Replay> run(const std::string& level, int64_t at, bool finished, float time = 20) {
    auto r = std::make_shared<Replay>();
    r->levelName = level;
    r->recordedAtMs = at;
    r->frameTimes.assign(10, 1 / 60.f);
    r->finished = finished;
    r->runTime = time;
    r->finishClock = time;
    return r;
}

// A directory iterator gives no fixed order, so the names are sorted to allow comparing whole
// lists.
std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ReplayFolder, PruningKeepsTheNewestRunsAndEveryBestRun) {
    TempDir tmp;
    const std::string dir = tmp.file("replays");
    {
        ReplayFolder folder(dir);
        // The second argument of save() says that this run is its level's best, which adds a best-
        // file beside the run- file.
        folder.save(run("A01", 1000, true, 18), true);  // the oldest run, and A01's best
        folder.save(run("A02", 1001, true, 25), true);
        // With the two runs above this makes kKeptRuns + 7 in all, so seven run- files have to go:
        // those two and the first five of this loop. None of these runs is finished or saved as a
        // best, so the best- files must stay as they are.
        for (int i = 0; i < ReplayFolder::kKeptRuns + 5; ++i) folder.save(run("A01", 2000 + i, false), false);
    }  // the folder waits for its worker
    const std::vector<std::string> files = names(dir);
    // rfind with position 0 looks only at the start of the name, so this counts the names that
    // begin with "run-".
    const auto runs = std::count_if(files.begin(), files.end(), [](const std::string& n) { return n.rfind("run-", 0) == 0; });
    EXPECT_EQ(runs, ReplayFolder::kKeptRuns);
    EXPECT_EQ(std::count(files.begin(), files.end(), "best-A01.mfr"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "best-A02.mfr"), 1);
    // The oldest runs went; the newest stayed.
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& n) { return n.find("-A02") != std::string::npos && n.rfind("run-", 0) == 0; }), 0);
    // A name holds the time in 13 digits, a running number in 4 and the level. The run of i = 24
    // has time 2024 and number 26, since the numbers start at 0 and the two runs saved first took
    // 0 and 1.
    EXPECT_NE(std::find(files.begin(), files.end(), "run-0000000002024-0026-A01.mfr"), files.end());

    // A second folder object on the same directory, so the best run has to come from the file and
    // not from anything the first object remembered.
    ReplayFolder again(dir);
    const auto best = again.readBest("A01");
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->finished);
    EXPECT_EQ(best->runTime, 18);
    // A level without a best- file gives an empty result, not an error.
    EXPECT_FALSE(again.readBest("A03"));
}

TEST(ReplayFolder, ALeftoverTemporaryFileIsClearedAndNothingElseIsTouched) {
    TempDir tmp;
    const std::string dir = tmp.file("replays");
    fs::create_directories(dir);
    // The name a write would leave behind if it was cut off before the end: the final name with
    // .tmp added.
    engine::test::writeBytes(dir + "/run-0000000000001-0000-A01.mfr.tmp", "half a file");
    engine::test::writeBytes(dir + "/notes.txt", "mine");
    {
        ReplayFolder folder(dir);
        folder.save(run("A01", 5, false), false);
        // Returns once the queued save is on disk. The end of the block would wait for it as well.
        folder.flush();
    }
    const std::vector<std::string> files = names(dir);
    // Compares the whole listing, so both a leftover and an extra file would fail. The numbering
    // starts at 0000 again, as the temporary file does not count as a run.
    EXPECT_EQ(files, (std::vector<std::string>{"notes.txt", "run-0000000000005-0000-A01.mfr"}));
}

TEST(ReplayFolder, AnUnreadableFileIsRefusedWithItsNameAndWhy) {
    // The refusals below are expected, so the log is silenced. The last line turns it back on, and
    // an ASSERT added in between could return early and leave later tests silent.
    engine::log::setQuiet(true);
    TempDir tmp;
    std::string error;
    Replay out;
    EXPECT_FALSE(readReplayFile(tmp.file("missing.mfr"), out, error));
    EXPECT_NE(error.find("missing.mfr: no such file"), std::string::npos) << error;
    // The path of the directory itself: it exists but cannot be read as a file, which is a
    // different reason from "no such file".
    EXPECT_FALSE(readReplayFile(tmp.path(), out, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // The first 30 bytes of a valid file, so the message has to join the file name with the reason
    // decodeReplay gives.
    engine::test::writeBytes(tmp.file("cut.mfr"), encodeReplay(*run("A01", 1, true)).substr(0, 30));
    EXPECT_FALSE(readReplayFile(tmp.file("cut.mfr"), out, error));
    EXPECT_NE(error.find("cut.mfr: truncated"), std::string::npos) << error;

    // A damaged best run is left out, not played.
    fs::create_directories(tmp.file("replays"));
    engine::test::writeBytes(tmp.file("replays/best-A01.mfr"), "MFREPLAY garbage");
    ReplayFolder folder(tmp.file("replays"));
    EXPECT_FALSE(folder.readBest("A01"));
    engine::log::setQuiet(false);
}

TEST(ReplayFolder, AnAtomicWriteLeavesTheWholeFileAndNoTemporary) {
    TempDir tmp;
    std::string error;
    ASSERT_TRUE(writeFileAtomically(tmp.file("a.mfr"), "first", error)) << error;
    // The second write goes to an existing file and must replace its content completely, not add
    // to it.
    ASSERT_TRUE(writeFileAtomically(tmp.file("a.mfr"), "second, longer", error)) << error;
    EXPECT_EQ(engine::test::readBytes(tmp.file("a.mfr")), "second, longer");
    EXPECT_FALSE(fs::exists(tmp.file("a.mfr.tmp")));
    // The parent folder is not created on the way. The message names the .tmp file, because that
    // is the one the write tries to open first.
    EXPECT_FALSE(writeFileAtomically(tmp.file("no/such/folder/a.mfr"), "x", error));
    EXPECT_NE(error.find("a.mfr.tmp"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
