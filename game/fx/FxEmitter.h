#pragma once
// Spawns an effect prefab at its object's position every `interval` seconds while active
// (exhaust smoke). The puffs are left in the world, at the top of the scene, to live out their
// own FxLife.
//
// Content: {"type": "FxEmitter", "prefab": "Fx/SmokePuff", "interval": 0.1, "jitter": 0.3,
//           "offsetJitter": [0.05, 0.05]}
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class FxEmitter : public engine::Component {
public:
    engine::PrefabRef prefab;
    float interval = 0.1f;      // seconds between puffs; at most one puff per frame
    float jitter = 0;           // 0..1: each interval varies by up to this fraction
    engine::Vec2 offsetJitter;      // world units of random placement around the object

    void onEnable() override;
    void update() override;

private:
    float untilNext_ = 0;
};

}  // namespace game
