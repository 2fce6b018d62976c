#pragma once
// A body resting in place until a relay calls Action, which hands it to physics.
//
// Content: {"type": "ReduceBodyType"}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class RigidBody;
}

namespace game {

class ReduceBodyType : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    bool isTouch = false;  // kept with the level data; nothing reads it

    void awake() override;

    void Action();
};

}  // namespace game
