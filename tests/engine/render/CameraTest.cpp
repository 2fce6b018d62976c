// The world camera's mapping to window pixels, and the follow camera that moves it: damping,
// look-ahead, the bound that keeps a falling target in view, and the seeded shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

void expectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST(CameraViewTest, MapsWorldToPixelsAtTwoWindowSizes) {
    CameraView view;
    view.centre = {3, 2};
    view.orthoSize = 5;
    // 16:9 and a 19.5:9 phone: the height always spans 10 units; the width follows the aspect.
    for (Vec2 size : {Vec2{1280, 720}, Vec2{2340, 1080}}) {
        const float ppu = size.y / 10, halfWidth = 5 * size.x / size.y;
        const std::string at = std::to_string(static_cast<int>(size.x));
        struct Case {
            Vec2 world, pixel;
        };
        const Case cases[] = {
            {{3, 2}, {size.x / 2, size.y / 2}},
            {{3, 7}, {size.x / 2, 0}},                         // top edge
            {{3 - halfWidth, -3}, {0, size.y}},                // bottom-left corner
            {{4, 2.5f}, {size.x / 2 + ppu, size.y / 2 - ppu / 2}},
        };
        for (const Case& c : cases) {
            expectNear(view.worldToScreen(c.world, size.x, size.y), c.pixel, 1e-2f, at + " to screen");
            expectNear(view.screenToWorld(c.pixel, size.x, size.y), c.world, 1e-4f, at + " to world");
        }
    }
    // A camera turned a quarter counter-clockwise sees the world's up on its right.
    view.rotation = 90;
    expectNear(view.worldToScreen({3, 3}, 1280, 720), {640 + 72, 360}, 1e-2f, "turned");
}

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        log::setQuiet(true);
        rig = world.createObject("Camera");
        camera = rig->addComponent<Camera>();
        follow = rig->addComponent<FollowCamera>();
        follow->offset = {0, 0};
        bike = world.createObject("Bike");
        follow->setTarget(bike);
    }
    ~FollowCameraTest() override { log::setQuiet(false); }

    Vec2 cameraAt() const { return camera->transform().position().xy(); }
    // Moves the bike by velocity * frame, then runs the frame.
    void ride(Vec2 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            bike->transform().translate(velocity * kFrame);
            world.frame(kFrame);
        }
    }

    World world;
    Object* rig = nullptr;
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
    Object* bike = nullptr;
};

TEST_F(FollowCameraTest, FramesANewTargetAtOnceThenCatchesUpSmoothly) {
    follow->lookAheadDistance = 0;
    bike->transform().setPosition(Vec2{20, 5});
    world.frame(kFrame);
    expectNear(cameraAt(), {20, 5}, 1e-5f, "snapped to the new target");

    bike->transform().setPosition(Vec2{23, 6});
    world.frame(kFrame);
    const Vec2 first = cameraAt();
    EXPECT_GT(first.x, 20.0f);
    EXPECT_LT(first.x, 21.5f);  // damped: well short of the target after one frame
    float previous = first.x;
    for (int i = 0; i < 120; ++i) {
        world.frame(kFrame);
        EXPECT_GE(cameraAt().x, previous - 1e-5f);  // never swings back
        EXPECT_LE(cameraAt().x, 23.0f + 1e-5f);     // never overshoots
        previous = cameraAt().x;
    }
    expectNear(cameraAt(), {23, 6}, 0.01f, "settled on the target");

    // Without damping the camera is exactly on the target every frame.
    follow->dampingX = follow->dampingY = 0;
    bike->transform().setPosition(Vec2{30, 0});
    world.frame(kFrame);
    expectNear(cameraAt(), {30, 0}, 1e-5f, "rigid");
}

TEST_F(FollowCameraTest, LooksAheadTheWayTheTargetTravels) {
    follow->dampingX = follow->dampingY = 0;  // isolate the look-ahead
    follow->lookAheadDistance = 1.5f;
    follow->lookAheadFullSpeed = 10;
    world.frame(kFrame);
    struct Case {
        Vec2 velocity;
        Vec2 lead;  // camera minus target once settled
    };
    const Case cases[] = {
        {{12, 0}, {1.5f, 0}},
        {{-12, 0}, {-1.5f, 0}},
        {{5, 0}, {0.75f, 0}},   // half the full speed: half the look-ahead
        {{0, -12}, {0, 0}},     // falling: no vertical look-ahead by default
    };
    for (const Case& c : cases) {
        ride(c.velocity, 240);
        const Vec2 lead = cameraAt() - bike->transform().position().xy();
        expectNear(lead, c.lead, 0.02f, "travel " + std::to_string(c.velocity.x) + "," + std::to_string(c.velocity.y));
    }
    follow->lookAheadVertical = true;
    ride({0, -12}, 240);
    expectNear(cameraAt() - bike->transform().position().xy(), {0, -1.5f}, 0.02f, "vertical look-ahead");
}

TEST_F(FollowCameraTest, AFastDropNeverLeavesTheView) {
    follow->keepInView = {0.7f, 0.7f};
    follow->dampingY = 1.0f;  // a slow camera makes the bound do the work
    world.frame(kFrame);
    for (int i = 0; i < 180; ++i) {
        ride({3, -60}, 1);
        const Vec2 away = bike->transform().position().xy() - cameraAt();
        ASSERT_LE(std::fabs(away.y), 0.7f * follow->orthoSize() + 1e-3f) << "frame " << i;
        ASSERT_LE(std::fabs(away.x), 0.7f * follow->orthoSize() * 16 / 9 + 1e-3f) << "frame " << i;
    }
    // Without the bound the same drop loses the bike.
    follow->keepInView = {0, 0};
    ride({3, -60}, 60);
    EXPECT_GT(std::fabs(bike->transform().position().y - cameraAt().y), follow->orthoSize());
}

TEST_F(FollowCameraTest, NoiseAtZeroAmplitudeIsStillAndAShakeEndsWhenItIsZeroAgain) {
    CameraNoise* noise = follow->noise();
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(follow->noise(), noise);  // one noise per camera
    noise->frequencyGain = 5;
    for (int i = 0; i < 30; ++i) {
        ride({4, 1}, 1);
        ASSERT_EQ(cameraAt(), follow->position()) << i;
        ASSERT_EQ(camera->transform().rotation(), 0.0f) << i;
    }
    // The death shake: amplitude 1.2, frequency 2.
    noise->amplitudeGain = 1.2f;
    noise->frequencyGain = 2;
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        ride({4, 1}, 1);
        const Vec2 shake = cameraAt() - follow->position();
        EXPECT_LE(std::fabs(shake.x), noise->amplitude.x * 1.2f + 1e-5f);
        EXPECT_LE(std::fabs(shake.y), noise->amplitude.y * 1.2f + 1e-5f);
        largest = std::max(largest, shake.length());
    }
    EXPECT_GT(largest, 0.02f);
    noise->amplitudeGain = 0;
    ride({4, 1}, 1);
    EXPECT_EQ(cameraAt(), follow->position());
    EXPECT_EQ(camera->transform().rotation(), 0.0f);
}

// The same camera rig in its own world, shaking with a given seed.
std::vector<Vec2> shakePath(int seed) {
    World world;
    Object* rig = world.createObject("Camera");
    Camera* camera = rig->addComponent<Camera>();
    auto* follow = rig->addComponent<FollowCamera>();
    CameraNoise* noise = follow->noise();
    noise->seed = seed;
    noise->amplitudeGain = 2;
    noise->frequencyGain = 2;
    std::vector<Vec2> path;
    for (int i = 0; i < 90; ++i) {
        world.frame(kFrame);
        path.push_back(camera->transform().position().xy());
    }
    return path;
}

TEST(CameraNoiseTest, TheSameSeedShakesTheSameWayAndTheShakeIsSmooth) {
    EXPECT_EQ(shakePath(7), shakePath(7));
    EXPECT_NE(shakePath(7), shakePath(8));
    // Smooth: a millisecond apart, samples barely differ; over the range they cover [-1, 1] well.
    float low = 1, high = -1;
    for (int i = 0; i < 4000; ++i) {
        const double t = i * 0.01;
        const float a = CameraNoise::sample(t, 0, 3), b = CameraNoise::sample(t + 0.001, 0, 3);
        ASSERT_LE(std::fabs(a - b), 0.02f) << t;
        ASSERT_LE(std::fabs(a), 1.0f);
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_LT(low, -0.4f);
    EXPECT_GT(high, 0.4f);
}

TEST_F(FollowCameraTest, OrthographicSizeIsSetAndTweenedAndDrivesTheCamera) {
    follow->setOrthoSize(7);
    world.frame(kFrame);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
    {
        log::Capture capture;
        follow->setOrthoSize(0);
        follow->setOrthoSize(std::nanf(""));
        EXPECT_TRUE(capture.contains("orthographic size"));
    }
    EXPECT_FLOAT_EQ(follow->orthoSize(), 7);
    world.tweens().value(follow, 7, 5, 0.5f, [this](float v) { follow->setOrthoSize(v); });
    for (int i = 0; i < 40; ++i) world.frame(kFrame);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

TEST_F(FollowCameraTest, DrivesTheMainCameraFromItsOwnObjectAndStopsWhenTheTargetIsCleared) {
    // A level's follow camera without a Camera of its own moves the scene's main camera.
    rig->setActive(false);
    Object* main = world.createObject("Main Camera");
    Camera* mainCamera = main->addComponent<Camera>();
    Object* levelRig = world.createObject("CM vcam");
    auto* levelFollow = levelRig->addComponent<FollowCamera>();
    levelFollow->offset = {0, 1};
    levelFollow->setTarget(bike);
    bike->transform().setPosition(Vec2{5, 0});
    world.frame(kFrame);
    expectNear(main->transform().position().xy(), {5, 1}, 1e-5f, "main camera framed the bike");
    levelFollow->setOrthoSize(6);
    levelFollow->setTarget(nullptr);
    bike->transform().setPosition(Vec2{50, 0});
    ride({10, 0}, 30);
    expectNear(main->transform().position().xy(), {5, 1}, 1e-5f, "stays where it was");
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 6);
}

}  // namespace
}  // namespace engine
