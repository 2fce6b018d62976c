#pragma once
// Swings its object back and forth between two absolute angles, each swing `time` seconds,
// linear, along the shorter arc, for ever. It starts on the first frame (runStart) or at the
// bike body's first touch; the body is made dynamic when the swinging starts.
//
// Content: {"type": "RotationDW", "anphal1": -30, "anphal2": 30, "time": 1, "runStart": true}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class RotationDW : public engine::Component {
public:
    float anphal1 = 0;
    float anphal2 = 0;
    float time = 0;
    bool runStart = true;
    bool isTouch = false;
    engine::Ref<engine::RigidBody> rb;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ActionC();

private:
    void swingTo(float angle, bool first);
};

}  // namespace game
