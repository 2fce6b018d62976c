/*
 * Each update moves a kept point towards the target, then writes that point plus any shake to a
 * camera. lateUpdate settles a snap or a damped follow first, clamps the result so the target
 * stays in view, advances the noise and applies everything last. The followed point and its
 * velocities persist between updates, while shake is added only on output, so it never feeds back
 * into the damping.
 */
#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

// A critically damped spring towards `goal` that settles in about `smoothTime` seconds.
float smoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    // Zero, negative or NaN times jump straight to the goal, which also keeps the division below
    // valid.
    if (!(smoothTime > 0)) {
        velocity = 0;
        return goal;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = goal + (change + temp) * decay;
    if ((goal - current > 0) == (next > goal)) {  // never overshoot
        next = goal;
        velocity = 0;
    }
    return next;
}

}  // namespace

void FollowCamera::setOrthoSize(float size) {
    if (!std::isfinite(size) || size <= 0) {
        log::error("FollowCamera on '", object().name, "': orthographic size ", size,
                   " refused (expected a positive number); keeping ", orthoSize_);
        return;
    }
    orthoSize_ = size;
}

CameraNoise* FollowCamera::noise() {
    if (auto* n = object().getComponent<CameraNoise>()) return n;
    return object().addComponent<CameraNoise>();
}

// The explicit reference wins, then a Camera on this object, then the world's main one; the result
// can be null, which apply() allows for.
Camera* FollowCamera::drivenCamera() const {
    if (Camera* c = camera.get()) return c;
    if (Camera* c = object().getComponent<Camera>()) return c;
    return Camera::mainCamera(world());
}

// Only sets flags: the jump happens in the next lateUpdate that has a target, and stays pending
// until then.
void FollowCamera::snap() {
    snapPending_ = true;
    hasLastTargetPosition_ = false;
}

void FollowCamera::lateUpdate() {
    // The first update starts from where the object was placed, so without a target the view stays
    // there.
    if (!positioned_) {
        position_ = transform().position().xy();
        positioned_ = true;
    }
    Object* followed = target.get();
    if (followed != lastTarget_.get()) {
        lastTarget_ = Ref<Object>(followed);
        // The old target's last position would otherwise read as a huge speed for the new one.
        hasLastTargetPosition_ = false;
        if (followed && snapOnNewTarget) snapPending_ = true;
    }
    const float dt = world().deltaTime();
    if (followed) {
        const Vec2 at = followed->transform().position().xy();
        if (snapPending_) {
            position_ = at + offset;
            velocity_ = lookAhead_ = targetVelocity_ = {};
            lastTargetPosition_ = at;
            hasLastTargetPosition_ = true;
            // A zero dt skips the follow, which divides by it; the view bound below still applies.
            snapPending_ = false;
        } else if (dt > 0) {
            follow(at, dt);
        }
        keepTargetInView(at);
    }
    if (CameraNoise* n = object().getComponent<CameraNoise>(); n && n->enabled()) n->advance(std::max(dt, 0.0f));
    apply();
}

void FollowCamera::follow(Vec2 at, float dt) {
    Vec2 travel = hasLastTargetPosition_ ? (at - lastTargetPosition_) / dt : Vec2{};
    lastTargetPosition_ = at;
    hasLastTargetPosition_ = true;
    // Stored before the vertical part is dropped, because the view bound needs the real falling
    // speed.
    targetVelocity_ = travel;
    if (!lookAheadVertical) travel.y = 0;

    Vec2 wanted;
    const float speed = travel.length();
    if (lookAheadDistance > 0 && speed > 1e-3f) {
        // At speed 5 with a full speed of 10 and a distance of 1.5, the share is 0.5 and the lead
        // 0.75 units.
        float share = lookAheadFullSpeed > 0 ? std::min(1.0f, speed / lookAheadFullSpeed) : 1.0f;
        wanted = travel / speed * (lookAheadDistance * share);
    }
    // Exponential blending makes the settling independent of frame rate.
    const float blend = lookAheadSmoothing > 0 ? 1.0f - std::exp(-dt / lookAheadSmoothing) : 1.0f;
    lookAhead_ += (wanted - lookAhead_) * blend;

    const Vec2 goal = at + offset + lookAhead_;
    position_.x = smoothDamp(position_.x, goal.x, velocity_.x, dampingX, dt);
    position_.y = smoothDamp(position_.y, goal.y, velocity_.y, dampingY, dt);
}

// The bound is measured from the target itself, without offset or look-ahead. With a limit of 5.6,
// a target at 10 and the view at 3, the gap of 7 moves the view to 4.4.
void FollowCamera::keepTargetInView(Vec2 at) {
    RenderModule& module = world().module<RenderModule>();
    const Vec2 half = CameraView{{}, orthoSize_}.halfExtents(module.viewWidth(), module.viewHeight());
    const float limits[2] = {keepInView.x * half.x, keepInView.y * half.y};
    float* pos[2] = {&position_.x, &position_.y};
    float* vel[2] = {&velocity_.x, &velocity_.y};
    const float carried[2] = {targetVelocity_.x, targetVelocity_.y};
    const float targetAxis[2] = {at.x, at.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(limits[axis] > 0)) continue;
        const float away = targetAxis[axis] - *pos[axis];
        if (std::fabs(away) <= limits[axis]) continue;
        // Carried along at the target's speed, so the damping goes on from here without a jerk.
        *pos[axis] = targetAxis[axis] - std::copysign(limits[axis], away);
        *vel[axis] = carried[axis];
    }
}

void FollowCamera::apply() {
    Vec2 shake;
    float turn = 0;
    if (CameraNoise* n = object().getComponent<CameraNoise>(); n && n->enabled()) {
        shake = n->offset();
        turn = n->rotation();
    }
    Camera* cam = drivenCamera();
    const bool sameObject = cam && &cam->object() == &object();
    // This object marks the followed point; the camera sees it shaken.
    transform().setPosition(sameObject ? position_ + shake : position_);
    if (sameObject) transform().setRotation(turn);
    if (!cam) return;
    if (!sameObject) {
        cam->transform().setPosition(position_ + shake);
        cam->transform().setRotation(turn);
    }
    // Written on every update, so a size set directly on the camera is overwritten; change it
    // through setOrthoSize.
    cam->orthographicSize = orthoSize_;
}

MOTOFLIP_COMPONENT(FollowCamera, FIELD(target), FIELD(camera), FIELD(offset), FIELD(dampingX), FIELD(dampingY),
                   FIELD(lookAheadDistance), FIELD(lookAheadSmoothing), FIELD(lookAheadFullSpeed),
                   FIELD(lookAheadVertical), FIELD(keepInView), FIELD(snapOnNewTarget),
                   PROPERTY(orthoSize, float, orthoSize, setOrthoSize), OPERATION(snap));

}  // namespace engine
