/*
 * Passes each clock through to the current World, looked up anew on every call.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::Time {
namespace {
// Without a world the clocks read zero rather than fail.
const World* world() { return World::hasCurrent() ? &World::current() : nullptr; }
}  // namespace

float time() { return world() ? world()->time() : 0.0f; }
float deltaTime() { return world() ? world()->deltaTime() : 0.0f; }
float unscaledDeltaTime() { return world() ? world()->unscaledDeltaTime() : 0.0f; }
// With no world this gives the default step of WorldSettings rather than zero.
float fixedDeltaTime() { return world() ? world()->fixedDeltaTime() : WorldSettings{}.fixedDeltaTime; }
double realtimeSinceStartup() { return world() ? world()->realtime() : 0.0; }
float timeScale() { return world() ? world()->timeScale() : 1.0f; }
uint64_t frameCount() { return world() ? world()->frameCount() : 0; }

void setTimeScale(float scale) {
    // A scale set while no world is alive is dropped with the message, not kept for the next one.
    if (!World::hasCurrent()) {
        log::error("Time::setTimeScale: no world is alive");
        return;
    }
    World::current().setTimeScale(scale);
}

}  // namespace engine::Time
