/*
 * Eases a camera's orthographic size between 5 and 7 with one tween at a time. Both zoom
 * operations go through sizeTo, which reads and writes the size on the FollowCamera of the
 * camera's object if there is one, otherwise on the camera itself.
 */
#include "game/session/CameraFolow.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

namespace game {

engine::Ref<CameraFolow> CameraFolow::instance;

namespace {

constexpr float kWideSize = 7;
constexpr float kNormalSize = 5;

}  // namespace

void CameraFolow::awake() { instance = this; }

void CameraFolow::onDestroy() {
    // Another instance may have taken the slot in its own awake; only the current holder clears
    // it.
    if (instance.get() == this) instance.reset();
}

void CameraFolow::OnZoomCamera() { sizeTo(kWideSize); }
void CameraFolow::OnUnZoomCamera() { sizeTo(kNormalSize); }

// A new change replaces the one under way, so two never pull the size against each other.
void CameraFolow::sizeTo(float size) {
    engine::Camera* camera = camm.get();
    if (!camera) {
        engine::log::error("CameraFolow on '", object().name, "': camm (a Camera) is not set; the size stays");
        return;
    }
    engine::tween::manager().kill(sizeTween_);
    engine::Ref<engine::Camera> target(camera);
    engine::Ref<engine::FollowCamera> driver(camera->object().getComponent<engine::FollowCamera>());
    // Starting from the current size avoids a jump: interrupted at 6, OnUnZoomCamera runs from 6
    // to 5.
    const float from = driver ? driver->orthoSize() : camera->orthographicSize;
    sizeTween_ = engine::tween::value(camera, from, size, speed, [target, driver](float v) {
                     if (driver) driver->setOrthoSize(v);
                     else if (target) target->orthographicSize = v;
                 }).handle();
}

MOTOFLIP_COMPONENT(CameraFolow, FIELD(cam), FIELD(speed), FIELD(camm), OPERATION(OnZoomCamera),
                   OPERATION(OnUnZoomCamera));

}  // namespace game
