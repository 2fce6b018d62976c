/*
 * Carries tasks from worker threads to the main thread through an inbox guarded by a mutex.
 * Posters and promises share ownership of the inbox, so it can outlive the dispatcher, whose
 * destructor closes and empties it. drain() collects due promises by id, then posted tasks, and
 * runs them once the lock is released.
 */
#include "engine/services/MainThreadDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

struct MainThreadDispatcher::Inbox {
    struct Slot {
        double due = 0;
        double maxWait = 0;  // seconds a drain waits for it once it is due
        std::function<void()> task;
        bool ready = false;
        bool abandoned = false;
        // Set after one wait has run out: later drains neither wait for this slot nor log it
        // again, but still take its task once it arrives.
        bool reportedLate = false;
    };
    std::mutex mutex;
    std::condition_variable handedIn;
    std::vector<std::function<void()>> posted;
    std::map<uint64_t, Slot> promised;  // by id: the order the promises were made
    uint64_t nextId = 1;
    bool closed = false;  // the dispatcher is gone: hand-ins are dropped
};

MainThreadDispatcher::MainThreadDispatcher(World& world) : world_(world), inbox_(std::make_shared<Inbox>()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
    std::lock_guard lock(inbox_->mutex);
    inbox_->closed = true;
    inbox_->posted.clear();
    inbox_->promised.clear();
}

void MainThreadDispatcher::Poster::post(std::function<void()> task) const {
    if (!inbox_ || !task) return;
    std::lock_guard lock(inbox_->mutex);
    if (!inbox_->closed) inbox_->posted.push_back(std::move(task));
}

MainThreadDispatcher::Promise MainThreadDispatcher::promise(double delaySeconds, double maxWaitSeconds) {
    std::lock_guard lock(inbox_->mutex);
    const uint64_t id = inbox_->nextId++;
    Inbox::Slot& slot = inbox_->promised[id];
    // A negative delay counts as zero, which makes the promise due at the next drain.
    slot.due = world_.realtime() + (delaySeconds > 0 ? delaySeconds : 0);
    slot.maxWait = maxWaitSeconds > 0 ? maxWaitSeconds : 0;
    return Promise(inbox_, id);
}

MainThreadDispatcher::Promise::Promise(Promise&& other) noexcept
    : inbox_(std::move(other.inbox_)), id_(other.id_) {
    // The source must end up without an inbox, or its destructor would abandon the slot that now
    // belongs to this promise.
    other.inbox_.reset();
}

MainThreadDispatcher::Promise& MainThreadDispatcher::Promise::operator=(Promise&& other) noexcept {
    if (this != &other) {
        // Gives up the slot held so far; otherwise a drain would wait for a task that nobody can
        // hand in any more.
        abandon();
        inbox_ = std::move(other.inbox_);
        id_ = other.id_;
        other.inbox_.reset();
    }
    return *this;
}

MainThreadDispatcher::Promise::~Promise() { abandon(); }

void MainThreadDispatcher::Promise::fulfil(std::function<void()> task) {
    if (!inbox_) return;
    {
        std::lock_guard lock(inbox_->mutex);
        auto it = inbox_->promised.find(id_);
        // The slot is gone once the dispatcher has been destroyed; the task is then dropped.
        if (it != inbox_->promised.end()) {
            // An empty task becomes one that does nothing, because drain() calls each task without
            // checking it.
            it->second.task = task ? std::move(task) : [] {};
            it->second.ready = true;
        }
    }
    inbox_->handedIn.notify_all();
    // Letting go of the inbox turns later calls into no-ops and keeps the destructor from
    // abandoning a fulfilled slot.
    inbox_.reset();
}

void MainThreadDispatcher::Promise::abandon() {
    if (!inbox_) return;
    {
        std::lock_guard lock(inbox_->mutex);
        auto it = inbox_->promised.find(id_);
        if (it != inbox_->promised.end()) it->second.abandoned = true;
    }
    inbox_->handedIn.notify_all();
    inbox_.reset();
}

int MainThreadDispatcher::drain() {
    const double now = world_.realtime();
    std::vector<std::function<void()>> ready;
    {
        std::unique_lock lock(inbox_->mutex);
        // All waits of one drain count from this moment, so they overlap: two missing promises
        // with a wait of 2 s each hold the frame for about 2 s, not 4.
        const auto start = std::chrono::steady_clock::now();
        for (auto it = inbox_->promised.begin(); it != inbox_->promised.end();) {
            Inbox::Slot& slot = it->second;
            if (slot.due > now) {
                ++it;
                continue;
            }
            if (!slot.ready && !slot.abandoned && !slot.reportedLate) {
                const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(slot.maxWait));
                // The wait releases the mutex, so workers can hand in meanwhile. `slot` stays
                // valid because inserting into a map moves no elements.
                inbox_->handedIn.wait_until(lock, deadline, [&] { return slot.ready || slot.abandoned; });
            }
            if (!slot.ready && !slot.abandoned) {
                if (!slot.reportedLate) {
                    slot.reportedLate = true;
                    log::error("main-thread dispatcher: a worker's result is ", slot.maxWait,
                               " s late; it runs when it arrives");
                }
                ++it;
                continue;
            }
            if (slot.ready) ready.push_back(std::move(slot.task));
            it = inbox_->promised.erase(it);
        }
        for (auto& task : inbox_->posted) ready.push_back(std::move(task));
        inbox_->posted.clear();
    }
    // The lock is free here, so a task may call post() or promise() without a deadlock.
    for (auto& task : ready) {
        try {
            task();
        } catch (const std::exception& e) {
            log::error("main-thread dispatcher: a task threw: ", e.what());
        } catch (...) {
            log::error("main-thread dispatcher: a task threw");
        }
    }
    return static_cast<int>(ready.size());
}

}  // namespace engine
