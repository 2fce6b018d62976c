#pragma once
// A vehicle that a relay sets rolling (movePro): both wheels driven for `timeMove` seconds, then
// it rolls on freely.
//
// Content: RB_fontWheel  WheelJoint whose motor holds it while parked (switched off at the start)
//          fontWheel, backWheel  RigidBody of each wheel
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
class WheelJoint;
}  // namespace engine

namespace game {

class CarPro : public engine::Component {
public:
    engine::Ref<engine::WheelJoint> RB_fontWheel;
    engine::Ref<engine::RigidBody> fontWheel;
    engine::Ref<engine::RigidBody> backWheel;
    bool run = false;
    float carspeed = 200;  // torque impulse per wheel and physics step
    float timeMove = 3;
    float maxBackTireTorque = -3000;  // degrees per second

    void fixedUpdate() override;

    void movePro();
    void StopMove();
};

}  // namespace game
