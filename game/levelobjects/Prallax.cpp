/*
 * Holds a background layer at startPosX + camera x × parallaxEffect and shifts that anchor by
 * whole tiles. start picks the camera and takes the anchor and tile width from the object as
 * placed; until a camera is found both updates do nothing. fixedUpdate wraps the anchor, places
 * the layer across and then eases its height, while lateUpdate repeats only the placement across.
 */
#include "game/levelobjects/Prallax.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/levelobjects/DrawnWidth.h"
#include "game/session/CameraFolow.h"

namespace game {

engine::Ref<Prallax> Prallax::instance;

namespace {
constexpr float kForwardMargin = 5;  // the layer wraps forward this much earlier than back
}

void Prallax::awake() {
    instance = this;
    rb = object().getComponent<engine::RigidBody>();
}

void Prallax::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void Prallax::start() {
    if (CameraFolow* follow = CameraFolow::instance.get()) cam = follow->cam;
    // Without the camera helper, the main camera is the one the player sees.
    if (!cam) {
        if (engine::Camera* main = engine::Camera::mainCamera(world())) cam = &main->object();
        else engine::log::error("Prallax '", object().name, "': no camera to follow (CameraFolow.cam or a main camera)");
    }
    const engine::Vec3 at = transform().position();
    startPosX = at.x;
    startPosY = at.y + yOffSize;
    length = drawnWidth(object());
    if (length <= 0)
        engine::log::error("Prallax '", object().name, "': nothing drawn on the layer's own object, so no tile width; it will not wrap");
}

void Prallax::fixedUpdate() {
    engine::Object* camera = cam.get();
    if (!camera) return;
    const engine::Vec3 c = camera->transform().position();
    // temp - startPosX is how far the camera is ahead of the layer. With effect 0.5, length 20 and
    // anchor 0, camera x 31 gives temp 15.5; 15.5 + 5 exceeds 20, so the anchor becomes 20 and the
    // layer steps from 15.5 to 35.5.
    temp = c.x * (1 - parallaxEffect);
    if (length > 0) {
        if (temp + kForwardMargin > startPosX + length) startPosX += length;
        else if (temp < startPosX - length) startPosX -= length;
    }
    placeAcross(c.x);
    distY = c.y * parallaxEffect1;
    engine::RigidBody* body = rb.get();
    Speed = body && body->velocity().y > 0 ? Speed1 : Speed2;
    if (c.y < yMaxCam) {
        const engine::Vec3 now = transform().position();
        const engine::Vec3 target{now.x, startPosY + distY, now.z};
        // slerp turns about the world origin, so it can shift x as well as y; lateUpdate writes x
        // again from the anchor.
        transform().setPosition(slerp(now, target, Speed * world().fixedDeltaTime()));
    }
}

void Prallax::lateUpdate() {
    if (engine::Object* camera = cam.get()) placeAcross(camera->transform().position().x);
}

void Prallax::placeAcross(float cameraX) {
    dist = cameraX * parallaxEffect;
    const engine::Vec3 now = transform().position();
    transform().setPosition(engine::Vec3{startPosX + dist, now.y, now.z});
}

engine::Vec3 Prallax::slerp(engine::Vec3 from, engine::Vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = from.length(), lb = to.length();
    // A vector of nearly no length has no direction to divide out, so it is blended in a straight
    // line.
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const engine::Vec3 a = from * (1 / la), b = to * (1 / lb);
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float s = std::sin(angle);
    // Nearly the same direction (or opposite ones, where no turn is defined): a straight blend.
    if (angle < 1e-4f || s < 1e-4f) return from + (to - from) * t;
    const float length = la + (lb - la) * t;
    // From (1, 0, 0) to (0, 2, 0) at t 0.5 the angle is 90 degrees, both weights are about 0.707
    // and the length is 1.5, giving about (1.06, 1.06, 0).
    const engine::Vec3 dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
    return dir * length;
}

MOTOFLIP_COMPONENT(Prallax, FIELD(length), FIELD(startPosX), FIELD(startPosY), FIELD(parallaxEffect), FIELD(Speed),
                   FIELD(Speed1), FIELD(Speed2), FIELD(yOffSize), FIELD(parallaxEffect1), FIELD(yMaxCam), FIELD(isSol),
                   FIELD(notActive), FIELD(temp), FIELD(dist), FIELD(distY));

}  // namespace game
