#pragma once
// Sends the lines of a JSON-lines file to a collector over HTTP(S), in order and in batches
// (a POST of application/x-ndjson, the lines as they are in the file). The collector
// acknowledges a batch with a 2xx answer; only then does the acknowledged offset move on. It is
// kept beside the file (<file>.sent) and survives restarts, so a batch that was never
// acknowledged (offline, a timeout, a garbled answer, a crash) is sent again later: the
// collector sees each line at least once.
//
// One worker thread; nothing here touches game state. A failed send waits before the next try,
// twice as long each time up to a bound.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct CollectorSettings {
    std::string url;
    double intervalSeconds = 15;
    size_t batchEvents = 100;
    size_t batchBytes = 256 * 1024;
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;
    double maxRetrySeconds = 300;
};

class CollectorUploader {
public:
    CollectorUploader(std::string file, CollectorSettings settings);
    // Stops the worker; a request in flight is abandoned (and sent again next time).
    ~CollectorUploader();
    CollectorUploader(const CollectorUploader&) = delete;
    CollectorUploader& operator=(const CollectorUploader&) = delete;

    // A line was appended to the file.
    void notify();

    // Bytes of the file the collector has acknowledged.
    uint64_t acknowledged() const { return acknowledged_.load(); }
    int failedSends() const { return failures_.load(); }
    static std::string offsetPath(const std::string& file) { return file + ".sent"; }

private:
    void run();
    // The next batch from the acknowledged offset: whole lines only. Empty when there is none.
    std::string readBatch(uint64_t from) const;
    void storeOffset(uint64_t offset);
    uint64_t loadOffset() const;

    const std::string file_;
    const CollectorSettings settings_;
    std::atomic<uint64_t> acknowledged_{0};
    std::atomic<int> failures_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    size_t pending_ = 0;  // lines appended since the last batch went
    std::thread worker_;
};

}  // namespace engine
