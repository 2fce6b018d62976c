#pragma once
// Turns its object at 30 × n degrees per second once a relay has called ActionC, for ever.
//
// Content: {"type": "RotationPro", "n": 2}
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class RotationPro : public engine::Component {
public:
    float n = 2;
    bool ac = false;  // started

    void fixedUpdate() override;

    void ActionC();
};

}  // namespace game
