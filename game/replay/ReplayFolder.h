#pragma once
// The replays folder (<data folder>/replays): one file per attempt, "run-<time>-<n>-<level>.mfr",
// of which the newest kKeptRuns stay, and the best finished run of each level,
// "best-<level>.mfr", which always stays. Files are written on a worker thread, never on the
// frame: the bytes go to a temporary file that is synced and then renamed over the name, so a
// crash leaves the old file or the new one, never half of one. The save store is not touched.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/replay/Replay.h"

namespace game {

class ReplayFolder {
public:
    static constexpr int kKeptRuns = 20;
    static constexpr const char* kExtension = ".mfr";

    explicit ReplayFolder(std::string dir);
    ~ReplayFolder();  // waits for what is queued
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    const std::string& dir() const { return dir_; }
    std::string bestPath(const std::string& level) const;

    // Queues the attempt's file, and the level's best file when `best`; then prunes old runs.
    void save(std::shared_ptr<const Replay> run, bool best);
    // Blocks until everything queued so far is on disk.
    void flush();

    // The level's best run; nullptr when there is none or it cannot be read (logged).
    std::shared_ptr<const Replay> readBest(const std::string& level) const;

private:
    struct Job {
        std::shared_ptr<const Replay> run;
        bool best = false;
    };
    void work();
    void write(const Job& job);
    void prune();

    std::string dir_;
    int sequence_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;
};

// Reads and checks a replay file: false with "FILE: reason" when it is missing or unsound.
bool readReplayFile(const std::string& path, Replay& out, std::string& error);
// Writes the bytes to `path` through a synced temporary file in the same folder and a rename.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace game
