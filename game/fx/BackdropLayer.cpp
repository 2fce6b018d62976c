/*
 * Places the layer afresh on each late update from its stored starting point and the main camera's
 * position, so rounding errors do not build up.
 */
#include "game/fx/BackdropLayer.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void BackdropLayer::awake() { authored_ = transform().localPosition().xy(); }

// With follow.x 0.8, authored x 10 and camera x 100, the layer goes to x 90.
engine::Vec2 BackdropLayer::placeFor(engine::Vec2 camera) const {
    return {authored_.x + camera.x * follow.x, authored_.y + camera.y * follow.y};
}

void BackdropLayer::lateUpdate() {
    engine::Camera* camera = engine::Camera::mainCamera(world());
    if (!camera) return;
    const engine::Vec2 at = placeFor(camera->transform().position().xy());
    const engine::Vec3 local = transform().localPosition();
    transform().setLocalPosition({at.x, at.y, local.z});
}

MOTOFLIP_COMPONENT(BackdropLayer, FIELD(follow));

}  // namespace game
