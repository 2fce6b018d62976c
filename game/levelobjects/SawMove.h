#pragma once
// A resting saw that a relay lets go (isMove): in each physics step it is made dynamic the first
// time (gravity scale 0.3) and driven by a torque of carspeed per second, so it spins up and rolls.
// A stopper tagged "sawC" ends the drive and makes it heavy (gravity scale 3).
//
// Content: {"type": "SawMove", "carspeed": 700, "isMove": false}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class SawMove : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    float carspeed = 700;
    bool isMove = false;
    bool isStatic = false;  // the body has been made dynamic

    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
