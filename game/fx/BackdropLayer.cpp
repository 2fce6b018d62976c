#include "game/fx/BackdropLayer.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace moto {

void BackdropLayer::awake() { authored_ = transform().localPosition().xy(); }

mf::Vec2 BackdropLayer::placeFor(mf::Vec2 camera) const {
    return {authored_.x + camera.x * follow.x, authored_.y + camera.y * follow.y};
}

void BackdropLayer::lateUpdate() {
    mf::Camera* camera = mf::Camera::mainCamera(world());
    if (!camera) return;
    const mf::Vec2 at = placeFor(camera->transform().position().xy());
    const mf::Vec3 local = transform().localPosition();
    transform().setLocalPosition({at.x, at.y, local.z});
}

MOTOFLIP_COMPONENT(BackdropLayer, FIELD(follow));

}  // namespace moto
