// A world set to another's clocks runs on in step with it: the same fixed steps in the same
// frames, the same waits ending in the same frames, whatever frame times come.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class CoreTestClockWatcher : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void fixedUpdate() override { log->push_back("step"); }
    void lateUpdate() override { log->push_back("frame"); }
    Sequence waits() {
        co_await wait(0.35f);
        log->push_back("scaled");
        co_await waitRealtime(0.2f);
        log->push_back("real");
    }
};
MOTOFLIP_TEST_COMPONENT(CoreTestClockWatcher);

// Sequences read the clocks of the current world, so the two worlds run one after the other.
std::vector<std::string> runOn(World& world) {
    std::vector<std::string> log;
    const float times[] = {0.0171f, 0.0163f, 0.031f, 0.0166f, 0.009f};
    auto* watcher = world.createObject("watcher")->addComponent<CoreTestClockWatcher>();
    watcher->log = &log;
    watcher->startSequence(watcher->waits());
    for (int i = 0; i < 90; ++i) {
        if (i == 40) world.setTimeScale(1);
        world.frame(times[(i * 3) % 5]);
    }
    log.push_back(std::to_string(world.clockState().time));
    return log;
}

TEST(ClockState, AWorldSetToAnothersClocksRunsInStepWithIt) {
    World::ClockState clocks;
    std::vector<std::string> original;
    {
        World first;
        // Frame times that leave part of a fixed step over, then a slowed world.
        const float times[] = {0.0171f, 0.0163f, 0.031f, 0.0166f, 0.009f};
        for (int i = 0; i < 23; ++i) first.frame(times[i % 5]);
        first.setTimeScale(0.5f);
        clocks = first.clockState();
        EXPECT_GT(clocks.fixedAccumulator, 0);
        original = runOn(first);
    }
    World second;
    second.setClockState(clocks);
    EXPECT_EQ(second.clockState(), clocks);
    EXPECT_EQ(second.timeScale(), 0.5f);
    EXPECT_EQ(runOn(second), original);
}

}  // namespace
}  // namespace engine::test
