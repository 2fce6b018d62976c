/*
 * Turns the transform in each physics step while ac is set: n = 2 over 0.02 s gives 1.2 degrees.
 * Calling ActionC again changes nothing.
 */
#include "game/levelobjects/RotationPro.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kBaseRate = 30;  // degrees per second
}

void RotationPro::fixedUpdate() {
    if (ac) transform().rotate(world().fixedDeltaTime() * kBaseRate * n);
}

void RotationPro::ActionC() { ac = true; }

MOTOFLIP_COMPONENT(RotationPro, FIELD(n), FIELD(ac), OPERATION(ActionC));

}  // namespace game
