/*
 * Starts a looping linear rotation tween on enabling or on Action.
 */
#include "game/levelobjects/RotationN.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace game {

void RotationN::onEnable() {
    if (runStart) Action();
}

void RotationN::Action() {
    const float target = static_cast<float>(n * angle);
    // The last argument of rotateTo asks for the full difference of angles; the shorter way from 0
    // to 359 would be one degree backwards.
    engine::tween::rotateTo(&object(), target, time, true).ease(engine::Ease::Linear).loops(-1);
}

MOTOFLIP_COMPONENT(RotationN, FIELD(time), FIELD(n), FIELD(angle), FIELD(runStart), OPERATION(Action));

}  // namespace game
