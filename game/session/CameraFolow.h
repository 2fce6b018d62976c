#pragma once
// A small camera helper that eases a camera's size out to the wide view and back.
//
// Content:
//   cam    object   the camera's object (kept for the scene; the size goes through camm)
//   speed  float    seconds each change takes
//   camm   Camera   the camera whose size changes; when its object also carries a FollowCamera,
//                   the size is set there, since that one drives the camera every frame
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFolow : public engine::Component {
public:
    static engine::Ref<CameraFolow> instance;

    engine::Ref<engine::Object> cam;
    float speed = 1;
    engine::Ref<engine::Camera> camm;

    void awake() override;
    void onDestroy() override;

    void OnZoomCamera();
    void OnUnZoomCamera();

private:
    void sizeTo(float size);
    engine::TweenHandle sizeTween_;
};

}  // namespace game
