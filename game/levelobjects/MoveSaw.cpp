/*
 * Slides an object between its recorded start and vt in fixed steps. The move operation sets the
 * flag that lets fixedUpdate advance; setVT clears it and puts the object back.
 */
#include "game/levelobjects/MoveSaw.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// Replaces any vtStart given in the level data.
void MoveSaw::start() { vtStart = transform().position().xy(); }

void MoveSaw::fixedUpdate() {
    if (!action) return;
    // With movementTime 4 and a step of 0.02 s, each step adds 0.005, so vt is reached after 200
    // steps.
    lerpValue += world().fixedDeltaTime() / movementTime;
    const float t = std::clamp(lerpValue, 0.0f, 1.0f);
    transform().setPosition(engine::Vec3(vtStart + (vt - vtStart) * t, 0));
}

void MoveSaw::move() { action = true; }

void MoveSaw::setVT() {
    action = false;
    transform().setPosition(engine::Vec3(vtStart, 0));
}

MOTOFLIP_COMPONENT(MoveSaw, FIELD(vt), FIELD(vtStart), FIELD(action), FIELD(lerpValue), FIELD(movementTime),
                   OPERATION(move), OPERATION(setVT));

}  // namespace game
