/*
 * Turns the transform a little in each physics step: 30 × 1 over 0.02 s is 0.6 degrees.
 */
#include "game/levelobjects/Rotation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void Rotation::fixedUpdate() { transform().rotate(world().fixedDeltaTime() * anpha * static_cast<float>(n)); }

MOTOFLIP_COMPONENT(Rotation, FIELD(anpha), FIELD(n));

}  // namespace game
