#pragma once
// Turns its object about its own axis at anpha × n degrees per second, in every physics step
// from the start of the level, by its transform (a body on it follows).
//
// Content: {"type": "Rotation", "anpha": 30, "n": 1}
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class Rotation : public engine::Component {
public:
    float anpha = 30;  // degrees per second
    int n = 1;         // multiplier; its sign is the direction

    void fixedUpdate() override;
};

}  // namespace game
