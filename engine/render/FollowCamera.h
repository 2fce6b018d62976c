#pragma once
// A camera operator: keeps a target in view with smooth damping, looks ahead the way the target
// travels, never lets a fast drop leave the view, and adds the shake of its CameraNoise. It
// drives the `camera` it is given, else a Camera on its own object, else the main camera;
// the orthographic size it holds is what the game sets and tweens. Updated in lateUpdate.
//
// Content: {"type": "FollowCamera", "target": "<id>", "camera": "<id of an object with a Camera>",
//           "orthoSize": 5, "offset": [0, 1], "dampingX": 0.3, "dampingY": 0.3,
//           "lookAheadDistance": 1.5, "lookAheadSmoothing": 0.5, "lookAheadFullSpeed": 10,
//           "lookAheadVertical": false, "keepInView": [0.7, 0.7], "snapOnNewTarget": true}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class CameraNoise;
class Object;

class FollowCamera : public Component {
public:
    Ref<Object> target;
    Ref<Camera> camera;
    Vec2 offset{0, 1};               // added to the target's position
    float dampingX = 0.3f;           // seconds to catch up (about); 0 follows rigidly
    float dampingY = 0.3f;
    float lookAheadDistance = 1.5f;  // world units ahead of a target at full speed
    float lookAheadSmoothing = 0.5f;  // seconds for the look-ahead to settle
    float lookAheadFullSpeed = 10;   // world units per second that earn the whole look-ahead
    bool lookAheadVertical = false;  // also look ahead up and down (off: jumps don't bob the view)
    // The target stays within this fraction of the half view from the centre (x, y); 0: no bound.
    Vec2 keepInView{0.7f, 0.7f};
    bool snapOnNewTarget = true;     // a new target is framed at once rather than panned to

    float orthoSize() const { return orthoSize_; }
    void setOrthoSize(float size);   // sizes that are not positive numbers are refused (log)
    void setTarget(Object* newTarget) { target = Ref<Object>(newTarget); }

    // The noise on this object, added when missing.
    CameraNoise* noise();
    Camera* drivenCamera() const;
    // The followed point, before noise.
    Vec2 position() const { return position_; }
    // Frame the target now, forgetting damping and look-ahead.
    void snap();

    void lateUpdate() override;

private:
    void follow(Vec2 targetPosition, float dt);
    void keepTargetInView(Vec2 targetPosition);
    void apply();

    float orthoSize_ = 5;
    Vec2 position_;
    Vec2 velocity_;
    Vec2 lookAhead_;
    Vec2 targetVelocity_;
    Vec2 lastTargetPosition_;
    bool hasLastTargetPosition_ = false;
    bool positioned_ = false;
    bool snapPending_ = false;
    Ref<Object> lastTarget_;
};

}  // namespace engine
