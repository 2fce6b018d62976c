#pragma once
// A cart the bike can ride: it starts when the bike's body trigger enters it (or when a relay
// calls moveN), drives its wheel for `time` seconds carrying the bike, then lets the bike go and
// rolls on freely.
//
// Content: on the cart's root, which has its own RigidBody and a trigger where the bike lands;
//   fw     WheelJoint whose motor holds the cart while parked (switched off at the start)
//   moto   RigidBody of the driven wheel
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class RigidBody;
class WheelJoint;
}  // namespace engine

namespace game {

class CarMove : public engine::Component {
public:
    static engine::Ref<CarMove> Instance;  // the last cart created; jump pads push it

    engine::Ref<engine::WheelJoint> fw;
    engine::Ref<engine::RigidBody> moto;
    bool run = false;
    bool canCollision = false;  // only a relay starts it
    bool needSetPerent = false;  // does not carry the bike
    bool bikeNotMove = false;    // blocks the bike's gas and brake when it lands
    float carspeed = 200;
    float time = 3;
    float maxBackTireTorque = -3000;  // degrees per second
    engine::Ref<engine::RigidBody> rb;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void moveN();
    void bounceUpPro(float force, const engine::Object& t);
    void wait();
    void resetVT();

private:
    friend struct LevelObjectTestAccess;
    void startRun();
    engine::Vec3 VT;
};

}  // namespace game
