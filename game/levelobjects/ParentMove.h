#pragma once
// A platform that starts to drive when told (move): handed to physics, it keeps a horizontal
// speed of v every frame and falls freely, until a collider tagged "stopAC" enters its trigger.
//
// Content: {"type": "ParentMove", "v": 2}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class ParentMove : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    float v = 2;
    bool go = false;

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void move();
    void StopMove();
};

}  // namespace game
