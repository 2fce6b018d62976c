#pragma once
// Spawns an effect prefab at its object's position every `interval` seconds while active
// (exhaust smoke). The puffs are left in the world, at the top of the scene, to live out their
// own FxLife. A puff made only of drawn parts comes back hidden at the end of its life and is
// shown again as a later puff, so that a ride does not build a prefab ten times a second.
//
// Content: {"type": "FxEmitter", "prefab": "Fx/SmokePuff", "interval": 0.1, "jitter": 0.3,
//           "offsetJitter": [0.05, 0.05]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"

namespace game {

class FxLife;

class FxEmitter : public engine::Component {
public:
    engine::PrefabRef prefab;
    float interval = 0.1f;      // seconds between puffs; at most one puff per frame
    float jitter = 0;           // 0..1: each interval varies by up to this fraction
    engine::Vec2 offsetJitter;      // world units of random placement around the object

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // A puff of this emitter whose life is over: kept hidden for reuse (true), or false when the
    // emitter is not running and the puff should go.
    bool takeBack(FxLife& puff);

private:
    bool reuse(engine::Vec3 at);

    float untilNext_ = 0;
    enum class Reuse { Unknown, Yes, No } reuse_ = Reuse::Unknown;  // decided on the first puff
    std::vector<engine::Ref<FxLife>, engine::PoolAllocator<engine::Ref<FxLife>>> idle_;  // grows mid-ride: from the pool
};

}  // namespace game
