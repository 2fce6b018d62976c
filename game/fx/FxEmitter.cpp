#include "game/fx/FxEmitter.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/fx/FxRandom.h"

namespace game {

void FxEmitter::onEnable() { untilNext_ = 0; }

void FxEmitter::update() {
    if (!prefab || interval <= 0) return;
    untilNext_ -= world().deltaTime();
    if (untilNext_ > 0) return;
    untilNext_ = interval * (1 + std::clamp(jitter, 0.0f, 1.0f) * fx::signedUnit());
    engine::Vec3 at = transform().position();
    at.x += offsetJitter.x * fx::signedUnit();
    at.y += offsetJitter.y * fx::signedUnit();
    // A prefab that cannot be built has been logged by the loader; stop asking for it.
    if (!world().instantiate(prefab, at, 0)) prefab = {};
}

MOTOFLIP_COMPONENT(FxEmitter, FIELD(prefab), FIELD(interval), FIELD(jitter), FIELD(offsetJitter));

}  // namespace game
