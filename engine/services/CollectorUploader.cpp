/*
 * Feeds an append-only file of lines to an HTTP collector from one worker thread, with the file
 * itself as the queue. The worker sleeps until the interval ends or enough lines are pending, then
 * reads and posts batch after batch from the acknowledged offset until no whole line is left. An
 * accepted batch moves the offset, in memory and in the file beside the data; a failed one leaves
 * it and lengthens the wait. The mutex guards the pending count and the sleep, while the offset,
 * the failure count and the stop flag are atomics.
 */
#include "engine/services/CollectorUploader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/Http.h"

namespace engine {

CollectorUploader::CollectorUploader(std::string file, CollectorSettings settings)
    : file_(std::move(file)), settings_(std::move(settings)) {
    acknowledged_ = loadOffset();
    // Started last, because run() begins reading at the offset loaded above.
    worker_ = std::thread([this] { run(); });
}

CollectorUploader::~CollectorUploader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: otherwise the worker could test the flag,
        // miss the notification and sleep out its whole wait. The same flag cancels a request in
        // flight.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CollectorUploader::notify() {
    bool full;
    {
        std::lock_guard lock(mutex_);
        // Below a full batch nobody is woken; the worker finds the lines when its interval ends.
        full = ++pending_ >= settings_.batchEvents;
    }
    if (full) wake_.notify_all();
}

uint64_t CollectorUploader::loadOffset() const {
    std::ifstream in(offsetPath(file_));
    std::string text;
    // No offset file means nothing has been acknowledged yet, so this is not logged.
    if (!in || !std::getline(in, text)) return 0;
    uint64_t offset = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), offset);
    std::error_code fsError;
    const uintmax_t size = std::filesystem::file_size(file_, fsError);
    // The whole line must parse as a number, and an offset past the end of the file cannot belong
    // to it, as when the file has been replaced by a shorter one.
    if (ec != std::errc() || ptr != text.data() + text.size() || fsError || offset > size) {
        log::error(offsetPath(file_), ": expected a byte offset within ", file_, ", found \"", text,
                   "\"; every event in the file is sent again");
        return 0;
    }
    return offset;
}

void CollectorUploader::storeOffset(uint64_t offset) {
    // Written aside and renamed over the old one, so a crash leaves one or the other whole.
    const std::string path = offsetPath(file_), temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << offset << '\n';
        if (!out.flush()) {
            log::error(temp, ": cannot write the acknowledged offset; those events may be sent twice");
            // Moves on in memory even though the write failed, so this run does not repeat the
            // batch; only a restart falls back to the older stored offset.
            acknowledged_ = offset;
            return;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        log::error(path, ": cannot store the acknowledged offset: ", std::strerror(errno));
    acknowledged_ = offset;
}

std::string CollectorUploader::readBatch(uint64_t from) const {
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string data(settings_.batchBytes, '\0');
    ssize_t n;
    do {
        n = ::pread(fd, data.data(), data.size(), static_cast<off_t>(from));
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) return {};
    data.resize(static_cast<size_t>(n));
    // Whole lines only, at most batchEvents of them.
    size_t end = 0, lines = 0;
    // With batchEvents 2, "a\nb\nc\n" stops at end = 4 and yields "a\nb\n".
    for (size_t i = 0; i < data.size() && lines < settings_.batchEvents; ++i)
        if (data[i] == '\n') {
            end = i + 1;
            ++lines;
        }
    // No newline in a full buffer means an oversized line. No newline in a shorter read means the
    // last line is still incomplete, and the empty result leaves it for a later round.
    if (end == 0 && data.size() == settings_.batchBytes) {
        // One line longer than a batch: it goes alone, whole.
        const int again = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (again < 0) return {};
        std::string line;
        char chunk[4096];
        uint64_t at = from;
        while ((n = ::pread(again, chunk, sizeof chunk, static_cast<off_t>(at))) > 0) {
            const char* nl = static_cast<const char*>(std::memchr(chunk, '\n', static_cast<size_t>(n)));
            line.append(chunk, nl ? static_cast<size_t>(nl - chunk) + 1 : static_cast<size_t>(n));
            if (nl) break;
            at += static_cast<uint64_t>(n);
        }
        ::close(again);
        return !line.empty() && line.back() == '\n' ? line : std::string();
    }
    data.resize(end);
    return data;
}

void CollectorUploader::run() {
    using Clock = std::chrono::steady_clock;
    double retryWait = 0;  // > 0 after a failure
    bool first = true;     // what earlier runs left unsent goes at once
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!first) {
            const double wait = retryWait > 0 ? retryWait : settings_.intervalSeconds;
            const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
            // After a failure a full batch does not cut the wait short; only stopping does.
            wake_.wait_until(lock, deadline,
                             [&] { return stopping_.load() || (retryWait == 0 && pending_ >= settings_.batchEvents); });
            if (stopping_) break;
        }
        first = false;
        // Cleared before the file is read, so lines appended during the sending count towards the
        // next round.
        pending_ = 0;
        // Released during file and network work, so notify() does not wait for a request.
        lock.unlock();
        for (;;) {
            const uint64_t from = acknowledged_.load();
            const std::string batch = readBatch(from);
            if (batch.empty()) {
                retryWait = 0;
                break;
            }
            HttpRequest request;
            request.method = "POST";
            request.url = settings_.url;
            request.body = batch;
            request.headers = {"Content-Type: application/x-ndjson"};
            request.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
            request.timeoutSeconds = settings_.timeoutSeconds;
            request.maxResponseBytes = 64 * 1024;
            request.cancel = &stopping_;
            const HttpResponse response = httpRequest(request);
            // Stopping is not counted as a failure. The offset stays put even if an answer came
            // in, so the batch goes again on the next run.
            if (stopping_) break;
            if (response.ok()) {
                // The batch holds the exact bytes of the file, so its length leads to the start of
                // the next line.
                storeOffset(from + batch.size());
                retryWait = 0;
                continue;
            }
            ++failures_;
            // With an interval of 15 and a bound of 300 the waits are 15, 30, 60, 120, 240, then
            // 300 s. The lower limit keeps the wait above 0, which stands for "no failure".
            retryWait = std::clamp(retryWait > 0 ? retryWait * 2 : settings_.intervalSeconds, 0.01, settings_.maxRetrySeconds);
            log::error("analytics collector ",
                       response.transportOk ? concat(settings_.url, ": answered HTTP ", response.status) : response.error,
                       "; the events stay in ", file_, " and go again in ", retryWait, " s");
            break;
        }
        lock.lock();
    }
}

}  // namespace engine
