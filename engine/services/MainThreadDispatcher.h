#pragma once
// The only way work done on a worker thread reaches game state: workers hand in tasks, and the
// main thread runs them in frame step 1 (input), in the order they were handed in.
//
// Two ways in:
// - post(task), from any thread: runs at the next drain.
// - promise(delay, wait), made on the main thread, fulfilled later by a worker: the task runs at
//   the first drain at least `delay` seconds of world real time after the promise was made. When
//   it is due and the worker has not handed it in yet, the drain waits for it (up to `wait`
//   seconds), so a run at a fixed frame time sees the result in the same frame every time,
//   however fast or slow the worker was.
// Workers keep only the shared inbox: a task handed in after the world is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/System.h"

namespace engine {

class World;

class MainThreadDispatcher : public System {
public:
    struct Inbox;  // shared with the workers

    // A task that a worker promised to hand in. Move-only; one that dies unfulfilled is
    // forgotten (the drain stops waiting for it).
    class Promise {
    public:
        Promise() = default;
        Promise(std::shared_ptr<Inbox> inbox, uint64_t id) : inbox_(std::move(inbox)), id_(id) {}
        Promise(Promise&& other) noexcept;
        Promise& operator=(Promise&& other) noexcept;
        ~Promise();
        // Any thread, once; later calls are ignored.
        void fulfil(std::function<void()> task);
        explicit operator bool() const { return inbox_ != nullptr; }
    private:
        void abandon();
        std::shared_ptr<Inbox> inbox_;
        uint64_t id_ = 0;
    };

    // Posts from a worker that may outlive the dispatcher.
    class Poster {
    public:
        Poster() = default;
        explicit Poster(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
        void post(std::function<void()> task) const;
    private:
        std::shared_ptr<Inbox> inbox_;
    };

    explicit MainThreadDispatcher(World& world);
    ~MainThreadDispatcher() override;

    void post(std::function<void()> task) { poster().post(std::move(task)); }
    Poster poster() const { return Poster(inbox_); }
    // Main thread.
    Promise promise(double delaySeconds, double maxWaitSeconds = kDueWaitSeconds);

    // Main thread: runs what is ready (tasks handed in meanwhile wait for the next drain).
    // A task that throws is logged; the others still run. Answers how many ran.
    int drain();
    void input() override { drain(); }

    // How long a drain waits for a due promise before leaving it for a later frame (by default).
    static constexpr double kDueWaitSeconds = 2.0;

private:
    World& world_;
    std::shared_ptr<Inbox> inbox_;
};

}  // namespace engine
