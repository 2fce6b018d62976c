// The main-thread dispatcher: worker results reach the main thread only when it drains, in
// order, a promised result lands in the same frame however slow its worker, and a worker that
// outlives the world cannot touch it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    // Held by pointer so that a test can destroy the world while handles to its dispatcher live
    // on, or start again with a new one.
    std::unique_ptr<World> world = std::make_unique<World>();
    // Looked up on each call, so after the world is replaced it gives the new world's dispatcher.
    // A reference kept from before is then dangling.
    MainThreadDispatcher& dispatcher() { return world->module<MainThreadDispatcher>(); }
};

TEST_F(DispatcherTest, WorkerPostsRunOnTheMainThreadInTheNextFrameInOrder) {
    MainThreadDispatcher& d = dispatcher();
    const auto mainId = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread worker([&, poster = d.poster()] {
        for (int i = 0; i < 50; ++i)
            poster.post([&, i] {
                // The vector needs no lock: the tasks run inside frame(), on this thread and after
                // the worker has been joined.
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread drains";
    world->frame(kFrame);
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(DispatcherTest, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadDispatcher& d = dispatcher();
    int inner = 0;
    // The outer task runs in the first frame and the inner one in the second. If one drain took
    // both, a task that posts itself again would keep the frame from ending.
    d.post([&] { d.post([&] { ++inner; }); });
    world->frame(kFrame);
    EXPECT_EQ(inner, 0);
    world->frame(kFrame);
    EXPECT_EQ(inner, 1);
}

TEST_F(DispatcherTest, APromisedResultLandsInTheFrameItIsDueWhetherTheWorkerIsFastOrSlow) {
    // Due after 0.1 s of world time: the 7th frame at 1/60 s (the drain runs before time advances).
    for (int workerMs : {0, 60}) {
        // A new world starts time and frame count from zero, so both rounds expect the same frame
        // number.
        world = std::make_unique<World>();
        MainThreadDispatcher& d = dispatcher();
        uint64_t ranInFrame = 0;
        std::thread worker([&, p = d.promise(0.1)]() mutable {
            // The frames below are stepped without pause, so 12 of them take far less than 60 ms
            // unless the seventh waits for the worker.
            std::this_thread::sleep_for(std::chrono::milliseconds(workerMs));
            // frameCount() does not yet include the running frame: in the 7th it reads 6, with
            // 6/60 = 0.1 s of world time passed.
            p.fulfil([&] { ranInFrame = world->frameCount() + 1; });
        });
        for (int i = 0; i < 12; ++i) world->frame(kFrame);
        worker.join();
        EXPECT_EQ(ranInFrame, 7u) << "worker took " << workerMs << " ms";
    }
}

TEST_F(DispatcherTest, AResultLaterThanItsWaitRunsWhenItArrives) {
    MainThreadDispatcher& d = dispatcher();
    log::Capture capture;
    std::atomic<bool> release{false};
    int ran = 0;
    // Due at once, with a wait of at most 10 ms. The worker is held by the flag, so the first
    // frame is sure to run out of patience.
    std::thread worker([&, p = d.promise(0, 0.01)]() mutable {
        while (!release) std::this_thread::yield();
        p.fulfil([&] { ++ran; });
    });
    for (int i = 0; i < 5; ++i) world->frame(kFrame);
    EXPECT_EQ(ran, 0);
    int late = 0;
    // The comparison adds 1 for each log line containing the word, so five frames that each
    // complained would give 5.
    for (const auto& line : capture.lines()) late += line.find("late") != std::string::npos;
    EXPECT_EQ(late, 1) << "reported once, not waited for again";
    release = true;
    worker.join();
    // The join comes first so that the result is already queued when this frame drains.
    world->frame(kFrame);
    EXPECT_EQ(ran, 1);
}

TEST_F(DispatcherTest, AnAbandonedPromiseDoesNotHoldTheFrame) {
    MainThreadDispatcher& d = dispatcher();
    { MainThreadDispatcher::Promise dropped = d.promise(0); }
    int ran = 0;
    d.post([&] { ++ran; });
    const auto before = std::chrono::steady_clock::now();
    world->frame(kFrame);
    EXPECT_EQ(ran, 1);
    // A frame still waiting for the dropped promise would use up the whole kDueWaitSeconds.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::duration<double>(MainThreadDispatcher::kDueWaitSeconds));
}

TEST_F(DispatcherTest, ATaskThatThrowsIsLoggedAndTheOthersStillRun) {
    MainThreadDispatcher& d = dispatcher();
    log::Capture capture;
    int ran = 0;
    // The throwing task is posted first, so the second one runs only if the drain goes on after
    // the exception.
    d.post([] { throw std::runtime_error("bad value"); });
    d.post([&] { ++ran; });
    world->frame(kFrame);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.contains("bad value"));
}

TEST_F(DispatcherTest, AWorkerThatOutlivesTheWorldIsDroppedQuietly) {
    MainThreadDispatcher::Poster poster = dispatcher().poster();
    MainThreadDispatcher::Promise promise = dispatcher().promise(0);
    std::atomic<int> ran{0};
    world.reset();
    // Both handles were taken while the world lived. Now their tasks must neither be kept nor run
    // on the spot, so the counter stays 0.
    poster.post([&] { ++ran; });
    promise.fulfil([&] { ++ran; });
    EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace engine
