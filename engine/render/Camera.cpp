#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

namespace engine {

CameraView Camera::view() const {
    CameraView v;
    v.centre = transform().position().xy();
    v.rotation = transform().rotation();
    // A size of zero, below or not a number would map the world to nothing: keep a sane one.
    v.orthoSize = std::isfinite(orthographicSize) ? std::max(orthographicSize, 0.01f) : 5.0f;
    v.background = background;
    return v;
}

Camera* Camera::mainCamera(World& world) {
    RenderModule* module = world.findModule<RenderModule>();
    return module ? module->mainCamera() : nullptr;
}

void Camera::onEnable() { world().module<RenderModule>().addCamera(this); }

void Camera::onDisable() {
    if (RenderModule* module = world().findModule<RenderModule>()) module->removeCamera(this);
}

MOTOFLIP_COMPONENT(Camera, FIELD(orthographicSize), FIELD(background), FIELD(main));

}  // namespace engine
