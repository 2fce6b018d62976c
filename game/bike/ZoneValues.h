#pragma once
// Zones that only hold a value; the bike's Shell applies it on entry (tags in Shell.cpp).
#include "engine/core/Component.h"

namespace game {

// On "return_ratio", "Unreturn_ratio", "0Ratio" and "FU_" zones: the self-levelling divisor
// imposed inside. 0 switches the self-levelling off.
class ChangeReturnRatio : public engine::Component {
public:
    float returnRatio = 0;
};

// On "drag" zones: the linear drag of all three bodies inside (negative values count as 0).
class ChangeDrag : public engine::Component {
public:
    float Returndrag = -0.5f;
};

// On "r_speed" zones: the body's linear drag inside.
class SetSpeed : public engine::Component {
public:
    float drag = 2;
};

}  // namespace game
