// The follow camera keeps the bike above the driving controls on a 16:9, a 19.5:9 and a 4:3
// screen, all through every shipped level ridden on gas.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFiles.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/bike/newBikeController.h"

namespace game::test {
namespace {

struct Screen {
    const char* name;
    float width, height;
};

// The lowest point of the bike's wheels on the screen (window pixels, y down).
float wheelsBottom(engine::World& world, const Screen& s) {
    // Returns -1 when there is no bike, no camera or no wheel to measure; the caller skips such
    // frames.
    newBikeController* bike = newBikeController::instance.get();
    engine::Camera* camera = engine::Camera::mainCamera(world);
    if (!bike || !camera) return -1;
    const engine::CameraView view = camera->view();
    float lowest = -1;
    for (engine::RigidBody* wheel : {bike->FontWheel.get(), bike->BackWheel.get()}) {
        if (!wheel) continue;
        const auto* circle = wheel->object().getComponent<engine::CircleCollider>();
        const float radius = circle ? circle->radius() : 0;
        // World y points up, so the radius is subtracted to reach the tyre's underside. On the
        // screen y points down, which is why the lowest point is the maximum.
        const engine::Vec2 bottom = wheel->position() - engine::Vec2{0, radius};
        lowest = std::max(lowest, view.worldToScreen(bottom, s.width, s.height).y);
    }
    return lowest;
}

TEST(Framing, TheBikeRidesAboveTheDrivingControlsOnEveryScreen) {
    engine::log::setQuiet(true);
    for (const Screen& s : {Screen{"16:9", 1280, 720}, Screen{"19.5:9", 2340, 1080}, Screen{"4:3", 1024, 768}}) {
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(testing::Message() << s.name << " level " << level);
            GameRun run("A01_A02_A03_A04_A05", level);
            // The interface and the renderer each keep a size of their own. Both must match the
            // screen that wheelsBottom projects to, or the buttons and the wheels would be
            // measured in different pixels.
            run.ui().setWindowSize(s.width, s.height);
            run.world().module<engine::RenderModule>().setViewport(s.width, s.height);
            ASSERT_TRUE(run.untilRide());
            // Ends as the smallest y among the four buttons, which is the upper edge of the
            // tallest-reaching one.
            float controlsTop = s.height;
            for (const char* name : {"btLeanBack", "btLeanForward", "btBrake", "btGas"}) {
                const engine::Object* button = run.world().find("Canvas")->findDeep(name);
                ASSERT_TRUE(button) << name;
                auto box = run.ui().windowRectOf(*button);
                ASSERT_TRUE(box) << name;
                controlsTop = std::min(controlsTop, box->min.y);
            }
            ASSERT_TRUE(run.ui().pressByName("gas"));
            float closest = s.height;  // smallest gap seen, in pixels
            int frames = 0;
            // At most 24 s of riding; the loop stops sooner once the bike's controller is gone.
            for (int i = 0; i < 60 * 24 && newBikeController::instance; ++i) {
                run.frames(1);
                const float bottom = wheelsBottom(run.world(), s);
                // No reading this frame. Counting it would raise the frame total that the check
                // below relies on.
                if (bottom < 0) continue;
                closest = std::min(closest, controlsTop - bottom);
                ++frames;
            }
            // At least ten seconds must have been measured, otherwise a ride that stopped at once
            // would pass with hardly a sample.
            EXPECT_GT(frames, 60 * 10) << "the ride ended early";
            // The margin scales with the screen: 14.4 pixels at a height of 720, 21.6 at 1080.
            EXPECT_GT(closest, 0.02f * s.height) << "the wheels came down to the controls";
        }
    }
    engine::log::setQuiet(false);
}

}  // namespace
}  // namespace game::test
