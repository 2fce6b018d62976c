#pragma once
// A zone that pushes the bike while its body trigger (or its top trigger) is inside: an impulse
// of `force` in every physics step toward `direction` (1 right, 2 left, 3 up, 4 down; any other
// value pushes nothing). The bike does the pushing; the last zone entered decides, and leaving
// any zone stops it.
#include "engine/core/Component.h"

namespace game {

class Pressure : public engine::Component {
public:
    float force = 0;
    int direction = 0;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
