#pragma once
// One box of a stack (ListBox): thrown with a random impulse (Fly) or toppled with a torque
// (ChangeRigidbody), handed to physics either way. A collider tagged "BinEx" entering its
// trigger moves it to the ground layer 8 (then a head that meets it dies, and it counts for flips).
//
// Content: {"type": "Bin", "ForceTorque": 300}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class Bin : public engine::Component {
public:
    float Force = 0, x = 0, y = 0;  // the last throw drawn
    engine::Ref<engine::RigidBody> rb;
    float ForceTorque = 300;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    void Fly(float forceMin, float forceMax, float xMin, float xMax, float yMin, float yMax);
    void ChangeRigidbody();
};

}  // namespace game
