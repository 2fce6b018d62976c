// The game against a hostile machine: a full disk, a read-only folder, a damaged write-ahead log,
// a store that is a folder, a second game, special files named as inputs. Each run is the real
// executable in a child process; each fault has its outcome, and every refusal is in the log.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "Child.h"
#include "Scenario.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small tmpfs of its own where the machine allows one (root in a namespace that may mount).
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        fs::create_directories(path);
        mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Takes every free byte.
    void fill() {
        std::ofstream filler(path_ + "/filler", std::ios::binary);
        const std::string block(64 << 10, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
        filler.close();
        std::ofstream small(path_ + "/filler2", std::ios::binary);
        while (small.put('f')) {}
    }
    void free() {
        fs::remove(path_ + "/filler");
        fs::remove(path_ + "/filler2");
    }
    bool readOnly(bool on) {
        return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), "size=2m") == 0;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        script_ = base_.dataDir() + "/gas.script";
        std::ofstream(script_) << "0 down gas\n";
    }
    void TearDown() override { engine::log::setQuiet(false); }
    std::vector<std::string> ride(const std::string& dataDir) const {
        return {"--headless", "--level", "1", "--script", script_, "--max-seconds", "40", "--data-dir", dataDir,
                "--pref", scenario::kNoSkinOffers};  // the finish goes straight to its panel
    }
    std::string errFile() const { return base_.dataDir() + "/stderr.txt"; }

    GameRun base_;  // only for its folder
    std::string script_;
};

TEST_F(Faults, AFullDiskKeepsTheFinishInMemoryAndTheRunSaysItsProgressWasNotSaved) {
    const std::string dir = base_.dataDir() + "/disk";
    SmallDisk disk(dir);
    {
        Child first(ride(dir));  // the store exists and holds a first finish
        ASSERT_EQ(first.wait(), 0);
    }
    std::function<void()> starve;
    if (disk.mounted()) {
        disk.fill();
    } else {
        // No tmpfs here: the child may not grow any file, as on a full disk.
        starve = [] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit none{1, 1};
            setrlimit(RLIMIT_FSIZE, &none);
        };
    }
    Child full(ride(dir), errFile(), starve);
    const int status = full.wait();
    const nlohmann::json report = full.report();
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(status, 5) << "the run does not claim a success it could not save";
    EXPECT_TRUE(report["finished"].get<bool>());
    EXPECT_GT(report["failedWrites"].get<int>(), 0);
    EXPECT_GT(report["unsavedWrites"].get<int>(), 0);
    if (disk.mounted()) {  // under the file size limit the message file cannot grow either
        EXPECT_NE(readText(errFile()).find("could not be saved"), std::string::npos);
    }

    // With room again the folder is as the first run left it, and the game goes on.
    if (disk.mounted()) disk.free();
    Child again(ride(dir));
    EXPECT_EQ(again.wait(), 0);
    const nlohmann::json after = again.report();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["failedWrites"], 0);
    EXPECT_GE(after["coins"].get<int>(), 1000) << "the first finish and this one are paid";
}

TEST_F(Faults, AReadOnlyFolderIsRefusedWithTheReason) {
    const std::string dir = base_.dataDir() + "/ro";
    SmallDisk disk(dir);
    {
        Child first(ride(dir));
        ASSERT_EQ(first.wait(), 0);
    }
    if (disk.mounted()) {
        if (!disk.readOnly(true)) GTEST_SKIP() << "cannot remount read-only here";
    } else {
        if (geteuid() == 0) GTEST_SKIP() << "root writes through permissions and no tmpfs can be mounted";
        chmod(dir.c_str(), 0555);
    }
    Child refused(ride(dir), errFile());
    EXPECT_EQ(refused.wait(), 1);
    const std::string err = readText(errFile());
    EXPECT_NE(err.find(dir), std::string::npos) << err;
    EXPECT_TRUE(err.find("Read-only") != std::string::npos || err.find("read-only") != std::string::npos ||
                err.find("Permission denied") != std::string::npos)
        << err;
    if (disk.mounted()) disk.readOnly(false);
    else chmod(dir.c_str(), 0755);
}

// A write-ahead log left by a killed game and then damaged: SQLite keeps what stands before the
// damage and drops the rest; the store is not taken for corrupt, and the game starts.
TEST_F(Faults, ADamagedWriteAheadLogKeepsWhatCameBeforeTheDamage) {
    const std::string dir = base_.dataDir() + "/wal";
    const auto started = std::chrono::steady_clock::now();
    {
        Child first(ride(dir));
        ASSERT_EQ(first.wait(), 0);
    }
    // The kills land ever later through a whole run, however fast this build runs one.
    const auto wholeRun = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    int sessionsBefore = 0;
    {
        auto store = engine::Preferences::open(dir);
        ASSERT_TRUE(store);
        sessionsBefore = store->getInt("session", 0);
    }
    const std::string wal = dir + "/prefs.sqlite-wal";
    for (int attempt = 0; attempt < 20 && !(fs::exists(wal) && fs::file_size(wal) > 4096); ++attempt) {
        Child killed(ride(dir));
        std::this_thread::sleep_for(std::max(std::chrono::milliseconds(60 + 10 * attempt), wholeRun * (attempt + 1) / 24));
        killed.killNow();
        killed.wait();
    }
    ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 4096) << "a killed run leaves its log";
    {
        std::fstream f(wal, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(wal) / 2));
        const std::string garbage(512, '\x5a');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    Child after(ride(dir), errFile());
    EXPECT_EQ(after.wait(), 0);
    const nlohmann::json report = after.report();
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(report["finished"].get<bool>());
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    auto store = engine::Preferences::open(dir);
    ASSERT_TRUE(store);
    EXPECT_GT(store->getInt("session", 0), sessionsBefore) << "what came before the damage, and this run";
}

TEST_F(Faults, RefusalsReachTheLogFile) {
    struct Case { const char* name; std::function<void(const std::string& dir)> prepare; const char* logged; };
    std::unique_ptr<engine::Preferences> holder;
    const Case cases[] = {
        {"store is a folder", [](const std::string& dir) { fs::create_directories(dir + "/prefs.sqlite"); },
         "cannot open"},
        {"second game", [&holder](const std::string& dir) { holder = engine::Preferences::open(dir); },
         "already uses the data folder"},
        {"corrupt store", [](const std::string& dir) {
             fs::create_directories(dir);
             std::ofstream(dir + "/prefs.sqlite") << std::string(8192, 'x');
         }, "moved aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = base_.dataDir() + "/" + c.name;
        c.prepare(dir);
        Child run(ride(dir));
        const int status = run.wait();
        EXPECT_EQ(status, std::string(c.name) == "corrupt store" ? 0 : 1);
        EXPECT_NE(readText(dir + "/motoflip.log").find(c.logged), std::string::npos) << readText(dir + "/motoflip.log");
        holder.reset();
    }
}

// The store opens while the rest of the start goes on; one that cannot open is still what the
// run reports, before an unreadable script.
TEST_F(Faults, AStoreThatCannotOpenIsReportedBeforeABadScript) {
    const std::string dir = base_.dataDir() + "/store-and-script";
    fs::create_directories(dir + "/prefs.sqlite");
    const std::string script = base_.dataDir() + "/bad.script";
    std::ofstream(script) << "soon down gas\n";
    Child run({"--headless", "--level", "1", "--script", script, "--max-seconds", "1", "--data-dir", dir}, errFile());
    EXPECT_EQ(run.wait(), 1);
    EXPECT_NE(readText(errFile()).find("cannot open"), std::string::npos) << readText(errFile());
}

// Special files named as inputs are refused at once, never read for ever or waited on.
TEST_F(Faults, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
    const std::string fifo = base_.dataDir() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case { std::vector<std::string> args; const char* said; };
    const std::string dir = base_.dataDir() + "/inputs";
    const Case cases[] = {
        {{"--level-file", "/dev/zero"}, "--level-file /dev/zero: is not a regular file"},
        {{"--script", "/dev/zero"}, "--script /dev/zero: is not a regular file"},
        {{"--script", fifo}, "is not a regular file"},
        {{"--level-file", fifo}, "is not a regular file"},
        {{"--script", base_.dataDir()}, "is a folder, not a file"},
        {{"--data-dir", ""}, "--data-dir needs a name, got an empty one"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--max-seconds", "1"};
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", dir});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto started = std::chrono::steady_clock::now();
        Child run(args, errFile());
        EXPECT_EQ(run.wait(), 2) << c.said;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.said;
        EXPECT_NE(readText(errFile()).find(c.said), std::string::npos) << readText(errFile());
    }
    EXPECT_NE(readText(dir + "/motoflip.log").find("is not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace scenario
