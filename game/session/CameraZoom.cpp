// The level camera's zoom and shake. The zoom walks the follow camera's size in fixed steps, one
// step a frame; each walk starts from its own end size, so an interrupted walk restarts rather
// than turning round where it was. The shake drives the gains of the camera's noise.
#include "engine/core/Sequence.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "game/session/CameraHooks.h"
#include "game/session/LevelController.h"

namespace game::camera {
namespace {

constexpr float kZoomStep = 0.07f;
constexpr float kZoomStepWait = 0.008f;  // scaled seconds: one frame in practice

void setSize(const engine::Ref<LevelController>& level, float size) {
    if (!level) return;
    if (engine::FollowCamera* cam = level->cammeraAuto.get()) cam->setOrthoSize(size);
}

// Widening from sizeDefault; the step that first reaches sizeAfter is the last.
engine::Sequence waitZoomCam(engine::Ref<LevelController> level) {
    float count = level->sizeDefault;
    while (level && count < level->sizeAfter) {
        count += kZoomStep;
        setSize(level, count);
        co_await engine::wait(kZoomStepWait);
    }
}

// Narrowing from sizeAfter; it ends on the first step below sizeDefault.
engine::Sequence waitUnZoomCam(engine::Ref<LevelController> level) {
    float count = level->sizeAfter;
    while (level && count >= level->sizeDefault) {
        count -= kZoomStep;
        setSize(level, count);
        co_await engine::wait(kZoomStepWait);
    }
}

void stopZoomSequences(LevelController& level) {
    level.stopSequence(level.uz);
    level.stopSequence(level.z);
    level.uz = {};
    level.z = {};
}

}  // namespace

void zoomCam(LevelController& level) {
    stopZoomSequences(level);
    level.z = level.startSequence(waitZoomCam(engine::Ref<LevelController>(&level)));
    level.isZoom = true;
    level.isNotZoom = false;
}

void unZoomCam(LevelController& level) {
    stopZoomSequences(level);
    level.uz = level.startSequence(waitUnZoomCam(engine::Ref<LevelController>(&level)));
    level.isZoom = false;
    level.isNotZoom = true;
}

// Every shake schedules its own stop: a second shake during the first takes over the gains at
// once, and the first one's stop still ends the shaking when it falls due.
void ShakeCam(LevelController& level, float timeShake, float amplitude, float frequency) {
    level.ShakeElapsedTime = level.ShakeDuration;
    engine::CameraNoise* noise = level.virtualCameraNoise.get();
    if (!level.cammeraAuto || !noise || !(level.ShakeElapsedTime > 0)) return;
    noise->amplitudeGain = amplitude;
    noise->frequencyGain = frequency;
    engine::Ref<LevelController> self(&level);
    level.invoke([self] { if (self) self->StopShake(); }, timeShake);
}

// The frequency gain stays: only the amplitude says whether the view shakes.
void StopShake(LevelController& level) {
    level.ShakeElapsedTime = 0;
    if (engine::CameraNoise* noise = level.virtualCameraNoise.get()) noise->amplitudeGain = 0;
}

}  // namespace game::camera
