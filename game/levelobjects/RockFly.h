#pragma once
// A rock resting in place until a relay calls Fly: it is handed to physics, free to turn, and
// thrown with an impulse of `force` along `derection`.
//
// Content: {"type": "RockFly", "force": 12, "derection": [-1, 0.4]}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class RockFly : public engine::Component {
public:
    float force = 0;
    engine::Vec2 derection;
    engine::Ref<engine::RigidBody> rb;

    void awake() override;

    void Fly();
};

}  // namespace game
