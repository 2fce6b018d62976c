// The level camera's zoom and shake. The zoom walks the follow camera's size in fixed steps, one
// step a frame; each walk starts from its own end size, so an interrupted walk restarts rather
// than turning round where it was. The shake drives the gains of the camera's noise.
#include "engine/core/Sequence.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "game/session/LevelController.h"

namespace game {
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

void LevelController::zoomCam() {
    stopZoomSequences(*this);
    z = startSequence(waitZoomCam(engine::Ref<LevelController>(this)));
    isZoom = true;
    isNotZoom = false;
}

void LevelController::unZoomCam() {
    stopZoomSequences(*this);
    uz = startSequence(waitUnZoomCam(engine::Ref<LevelController>(this)));
    isZoom = false;
    isNotZoom = true;
}

// Every shake schedules its own stop: a second shake during the first takes over the gains at
// once, and the first one's stop still ends the shaking when it falls due.
void LevelController::ShakeCam(float timeShake, float amplitude, float frequency) {
    ShakeElapsedTime = ShakeDuration;
    engine::CameraNoise* noise = virtualCameraNoise.get();
    if (!cammeraAuto || !noise || !(ShakeElapsedTime > 0)) return;
    noise->amplitudeGain = amplitude;
    noise->frequencyGain = frequency;
    engine::Ref<LevelController> self(this);
    invoke([self] { if (LevelController* level = self.get()) level->StopShake(); }, timeShake);
}

// The frequency gain stays: only the amplitude says whether the view shakes.
void LevelController::StopShake() {
    ShakeElapsedTime = 0;
    if (engine::CameraNoise* noise = virtualCameraNoise.get()) noise->amplitudeGain = 0;
}

}  // namespace game
