#pragma once
// A pendulum that swings back and forth for ever at `moveSpeed` degrees per second between two
// bounds, from the level's start (isStart) or from the bike's first touch of its trigger. The
// bounds are the z component of the orientation quaternion, sin(angle / 2): 0.5 is 60 degrees.
//
// Content: the object carries a RigidBody that may be given an angular velocity (kinematic, or on
// a hinge), its rotation frozen until the touch.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
}

namespace game {

class PendulumPro : public engine::Component {
public:
    float moveSpeed = 0;
    float leftAngle = 0;   // the lower bound
    float rightAngle = 0;  // the upper bound
    bool action = false;
    bool isStart = false;
    bool useClock = false;  // the first swing is clockwise

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ChangeMoveDir();

private:
    friend struct LevelObjectTestAccess;
    engine::Ref<engine::RigidBody> rb;
    bool movingClockwise = true;
};

}  // namespace game
