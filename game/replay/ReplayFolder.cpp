/*
 * Keeps recorded attempts on disk without making the frame wait. save() queues a job and starts
 * the worker thread on first use; work() takes the jobs one at a time, in order, and runs write()
 * and then prune() with the mutex released. The mutex guards jobs_, busy_ and stopping_, while
 * sequence_ is touched by the worker alone. readBest() and readReplayFile() run on the caller's
 * thread without a lock, since the rename in writeFileAtomically() shows them a whole file.
 */
#include "game/replay/ReplayFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunPrefix = "run-";
constexpr const char* kTempSuffix = ".tmp";
constexpr size_t kMaxReplayBytes = 64u << 20;  // far beyond any run; a bigger file is not one of ours

bool hasSuffix(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Leading zeros make names sort as text in number order: 42 at width 4 gives "0042". A negative
// value becomes 0, and a number longer than the width is kept whole.
std::string zeroPadded(long long v, int width) {
    std::string s = std::to_string(v < 0 ? 0 : v);
    return s.size() >= static_cast<size_t>(width) ? s : std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

// One write() may take fewer bytes than asked, so the loop goes on from `done`. A call interrupted
// by a signal is repeated; a return of 0 counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    // The temporary file sits beside the target because a rename is atomic only within one
    // filesystem. Two threads must not write the same path at once, as they would share this name.
    const std::string temp = path + kTempSuffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    // Synced before the rename, or a crash could leave the name on a file whose data never reached
    // the disk. errno is kept at once because close() may overwrite it.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = temp + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable once the folder is synced.
    const std::string folder = fs::path(path).parent_path().string();
    // The file is already in place, so a folder that cannot be opened or synced does not turn the
    // result into a failure.
    if (const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool readReplayFile(const std::string& path, Replay& out, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = path + ": no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = path + ": not a regular file";
        return false;
    }
    if (fs::file_size(path, ec) > kMaxReplayBytes || ec) {
        error = path + ": too big to be a replay";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string reason;
    if (!decodeReplay(ss.str(), out, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

ReplayFolder::ReplayFolder(std::string dir) : dir_(std::move(dir)) {}

ReplayFolder::~ReplayFolder() {
    {
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string ReplayFolder::bestPath(const std::string& level) const { return dir_ + "/best-" + level + kExtension; }

void ReplayFolder::save(std::shared_ptr<const Replay> run, bool best) {
    if (!run) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(run), best});
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void ReplayFolder::flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker takes a job off before writing it, and busy_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ReplayFolder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        write(job);
        prune();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void ReplayFolder::write(const Job& job) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        engine::log::error("replays: cannot create the folder ", dir_, ": ", ec.message(), "; the run is not kept");
        return;
    }
    const Replay& run = *job.run;
    const std::string bytes = encodeReplay(run);
    // The time comes first for prune()'s sort, then a counter that separates runs of the same
    // millisecond: time 1234567890123 and sequence 3 on level A01 give
    // run-1234567890123-0003-A01.mfr.
    const std::string name = std::string(kRunPrefix) + zeroPadded(run.recordedAtMs, 13) + "-" +
                             zeroPadded(sequence_++, 4) + "-" + run.levelName + kExtension;
    std::string error;
    if (!writeFileAtomically(dir_ + "/" + name, bytes, error))
        engine::log::error("replays: cannot write ", error, "; the run is not kept");
    if (job.best && !writeFileAtomically(bestPath(run.levelName), bytes, error))
        engine::log::error("replays: cannot write the best run of ", run.levelName, ": ", error);
}

// The newest runs stay; best files and anything not ours are left alone. Temporary files are
// ours only while this thread writes them, so any found here were left by a crash.
void ReplayFolder::prune() {
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (hasSuffix(name, std::string(kExtension) + kTempSuffix)) {
            fs::remove(it->path(), ec);
            // A failed removal must not end the loop, whose condition tests the same ec.
            ec.clear();
        } else if (name.rfind(kRunPrefix, 0) == 0 && hasSuffix(name, kExtension)) {
            runs.push_back(name);
        }
    }
    if (runs.size() <= static_cast<size_t>(kKeptRuns)) return;
    std::sort(runs.begin(), runs.end());  // the names start with the time, zero-padded
    // With 23 runs and 20 kept, i goes from 0 to 2 and the three oldest are removed.
    for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) {
        fs::remove(dir_ + "/" + runs[i], ec);
        if (ec) engine::log::error("replays: cannot remove the old run ", runs[i], ": ", ec.message());
    }
}

// A best run still in the queue is not seen here; call flush() first when it must be.
std::shared_ptr<const Replay> ReplayFolder::readBest(const std::string& level) const {
    const std::string path = bestPath(level);
    std::error_code ec;
    if (!fs::exists(path, ec)) return nullptr;
    auto best = std::make_shared<Replay>();
    std::string error;
    if (!readReplayFile(path, *best, error)) {
        engine::log::error("replays: the best run of ", level, " is not used: ", error);
        return nullptr;
    }
    return best;
}

}  // namespace game
