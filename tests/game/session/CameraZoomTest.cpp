// The level camera's stepwise zoom, the shake on its noise, and CameraFolow's eased size change,
// on a small level: a root named by the level, its LevelController, and a follow camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "game/session/CameraFolow.h"
#include "game/session/LevelController.h"
#include "game/session/LevelController.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game::test {
namespace {

// Fixed step for every frame, so the tests can count frames. The zoom walks take one size step per
// frame at this rate.
constexpr float kFrame = 1.0f / 60.0f;

class CameraTest : public SaveStoreTest {
protected:
    // The world goes first, so its components are destroyed while Data still has its store.
    void TearDown() override {
        world_.reset();
        SaveStoreTest::TearDown();
    }

    // Runs the level's first frame.
    void buildLevel(bool zoomStart, float shakeDuration = 0.3f) {
        world_ = std::make_unique<engine::World>();
        engine::Object* camera = world_->createObject("Camera");
        camera->addComponent<engine::Camera>()->main = true;
        follow_ = camera->addComponent<engine::FollowCamera>();
        engine::Object* root = world_->createObject("A01");
        level_ = world_->createObject("LevelController", root)->addComponent<LevelController>();
        level_->cammeraAuto = follow_;
        level_->zoomStart = zoomStart;
        level_->ShakeDuration = shakeDuration;
        // The level's fields are set before this frame so that its start sees them. With zoomStart
        // the first step is already taken here, and the size is 5.07 when buildLevel returns.
        frame();
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) world_->frame(kFrame);
    }
    // Adds a half before truncating, which rounds to the nearest frame: 0.35 s gives 21 frames
    // even if the float quotient lands just under 21.
    void advance(float seconds) { frame(int(seconds / kFrame + 0.5f)); }
    float size() const { return follow_->orthoSize(); }
    // Sizes frame by frame until they stop changing (at most `limit` frames).
    std::vector<float> sizesUntilSettled(int limit = 100) {
        // The current size is the first entry, and the frame that changes nothing is not recorded.
        // The length is therefore the number of distinct sizes: 29 for a walk whose first step was
        // taken before the call.
        std::vector<float> sizes{size()};
        for (int i = 0; i < limit; ++i) {
            frame();
            if (size() == sizes.back()) break;
            sizes.push_back(size());
        }
        return sizes;
    }
    engine::CameraNoise& noise() { return *level_->virtualCameraNoise; }
    // Lets a test check that an interrupted walk has really left the scheduler and is not merely
    // overwritten.
    size_t runningSequences() const { return world_->scheduler().sequenceCount(); }

    std::unique_ptr<engine::World> world_;
    engine::Ref<engine::FollowCamera> follow_;
    engine::Ref<LevelController> level_;
};

// 29 steps of 0.07 add 2.03 to the start size of 5, so the walk ends at 7.03, slightly past 7. The
// ten extra frames show that it stays there.
TEST_F(CameraTest, ZoomStartWidensInTwentyNineStepsOfSevenHundredths) {
    buildLevel(true);
    EXPECT_TRUE(level_->isZoom);
    EXPECT_FALSE(level_->isNotZoom);
    const std::vector<float> sizes = sizesUntilSettled();
    ASSERT_EQ(sizes.size(), 29u);
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], 5 + 0.07f * float(i + 1), 1e-4) << "step " << i + 1;
    EXPECT_NEAR(size(), 7.03f, 1e-4);
    frame(10);
    EXPECT_NEAR(size(), 7.03f, 1e-4);
}

// The walk counts down from 7, and its first step happens inside unZoomCam: 6.93 is read before
// any further frame. After 29 steps it stands at 7 - 2.03 = 4.97.
TEST_F(CameraTest, ZoomInNarrowsToJustBelowTheNormalSize) {
    buildLevel(false);
    EXPECT_TRUE(level_->isNotZoom);
    level_->unZoomCam();  // as a zone would
    EXPECT_FALSE(level_->isZoom);
    EXPECT_TRUE(level_->isNotZoom);
    const std::vector<float> sizes = sizesUntilSettled();
    ASSERT_EQ(sizes.size(), 29u);
    EXPECT_NEAR(sizes.front(), 6.93f, 1e-4);
    EXPECT_NEAR(size(), 4.97f, 1e-4);
}

// Each walk starts from its own end size: a zoom-out that interrupts a zoom-in restarts at 5 and
// the interrupted walk takes no further step.
TEST_F(CameraTest, InterruptedZoomRestartsFromItsOwnStart) {
    buildLevel(true);
    // One step came with buildLevel and nine come here: 5 + 10 * 0.07 = 5.7.
    frame(9);
    ASSERT_NEAR(size(), 5.7f, 1e-4);

    level_->unZoomCam();
    // The size jumps from 5.7 to 7 - 0.07 instead of narrowing from where it was. Four more frames
    // make five steps, 7 - 0.35 = 6.65.
    EXPECT_NEAR(size(), 6.93f, 1e-4);
    EXPECT_EQ(runningSequences(), 1u);
    frame(4);
    EXPECT_NEAR(size(), 6.65f, 1e-4);

    level_->zoomCam();
    EXPECT_TRUE(level_->isZoom);
    EXPECT_FALSE(level_->isNotZoom);
    EXPECT_EQ(runningSequences(), 1u);
    const std::vector<float> sizes = sizesUntilSettled();
    ASSERT_EQ(sizes.size(), 29u);
    EXPECT_NEAR(sizes.front(), 5.07f, 1e-4);
    // A narrowing walk that was still running would pull the size down between steps, so each size
    // must exceed the one before.
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GT(sizes[i], sizes[i - 1]) << "step " << i + 1;
    EXPECT_NEAR(size(), 7.03f, 1e-4);
    EXPECT_EQ(runningSequences(), 0u);
}

// The stop is timed by the first argument, 0.4 s, not by ShakeDuration, which only sets
// ShakeElapsedTime to 0.3. Hence the two looks: after 21 frames (0.35 s) the shake still runs, and
// after 27 (0.45 s) its amplitude is 0.
TEST_F(CameraTest, DeathShakeSetsTheGainsAndItsStopKeepsTheFrequency) {
    buildLevel(false);
    ASSERT_TRUE(level_->virtualCameraNoise);
    level_->ShakeCam(0.4f, 1.2f, 2);  // the death
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 1.2f);
    EXPECT_FLOAT_EQ(noise().frequencyGain, 2);
    EXPECT_FLOAT_EQ(level_->ShakeElapsedTime, 0.3f);

    advance(0.35f);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 1.2f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 0);
    EXPECT_FLOAT_EQ(noise().frequencyGain, 2);
    EXPECT_FLOAT_EQ(level_->ShakeElapsedTime, 0);
}

// The first stop stays scheduled when a second shake begins. It falls due 0.4 s after the first
// call, which is 0.2 s into the second shake, so by 0.45 s the amplitude is 0 although the second
// call asked for a full second. The frequency keeps the second shake's value.
TEST_F(CameraTest, FirstShakesStopStillEndsALaterShake) {
    buildLevel(false);
    level_->ShakeCam(0.4f, 1.2f, 2);
    advance(0.2f);
    level_->ShakeCam(1.0f, 2, 3);  // an explosion during the death shake
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 2);
    EXPECT_FLOAT_EQ(noise().frequencyGain, 3);
    advance(0.25f);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 0);
    EXPECT_FLOAT_EQ(noise().frequencyGain, 3);
    // The second shake's own stop comes later and finds nothing left to stop.
    advance(1.0f);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 0);
}

TEST_F(CameraTest, NoShakeWithShakeDurationZeroOrWithoutACamera) {
    buildLevel(false, 0);
    // Remembered so the test can show that the refused shake leaves the frequency as it was,
    // whatever its starting value.
    const float frequency = noise().frequencyGain;
    level_->ShakeCam(0.4f, 1.2f, 2);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 0);
    EXPECT_FLOAT_EQ(noise().frequencyGain, frequency);
    EXPECT_FLOAT_EQ(level_->ShakeElapsedTime, 0);
    frame();
    EXPECT_EQ(follow_->transform().rotation(), 0);

    buildLevel(false);
    // Cleared only after the first frame, so the noise is already in place and can still be read
    // to show that ShakeCam did not touch it.
    level_->cammeraAuto = nullptr;
    level_->ShakeCam(0.4f, 1.2f, 2);
    EXPECT_FLOAT_EQ(noise().amplitudeGain, 0);
    advance(0.5f);
    level_->StopShake();
    EXPECT_FLOAT_EQ(level_->ShakeElapsedTime, 0);
}

// With speed 1 the ease lasts one second. Half way, out-quad has covered 1 - 0.5 * 0.5 = 0.75 of
// the way from 5 to 7, which is 6.5.
TEST_F(CameraTest, CameraFolowEasesTheSizeAndTheLastChangeWins) {
    struct Case {
        const char* name;
        bool followed;  // a FollowCamera drives the camera, so the size must go through it
    };
    for (Case c : {Case{"plain camera", false}, Case{"followed camera", true}}) {
        SCOPED_TRACE(c.name);
        world_ = std::make_unique<engine::World>();
        engine::Object* object = world_->createObject("Main Camera");
        auto* camera = object->addComponent<engine::Camera>();
        if (c.followed) object->addComponent<engine::FollowCamera>();
        auto* folow = object->addComponent<CameraFolow>();
        folow->camm = camera;
        folow->speed = 1;
        EXPECT_EQ(CameraFolow::instance.get(), folow);

        folow->OnZoomCamera();
        advance(0.5f);
        EXPECT_NEAR(camera->orthographicSize, 6.5f, 0.05f);  // out-quad: three quarters of the way
        // Called while the widening is only half done. If that ease kept running, the size would
        // rise again in some frame of the loop below.
        folow->OnUnZoomCamera();
        float last = camera->orthographicSize;
        // 70 frames are about 1.17 s, longer than the one-second ease, so the size must have
        // reached 5 by the end. The small tolerance allows for float rounding.
        for (int i = 0; i < 70; ++i) {
            frame();
            EXPECT_LE(camera->orthographicSize, last + 1e-5f);
            last = camera->orthographicSize;
        }
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    }
}

}  // namespace
}  // namespace game::test
