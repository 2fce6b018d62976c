#pragma once
// A gun of several barrels fired one after another by a relay: barrel i blasts (crate i of TNT),
// timeDelayFire1 later its projectile leaves firePoint i at velocity `direction`, and
// timeDelayFire2 after that the next barrel blasts. Its projectiles stay until the level reloads
// unless their template removes them.
//
// Content: {"type": "GunPro", "TNT": ["<crate id>", ...], "firePoint": ["<id>", ...],
//           "ball": "Traps/Cannonball", "direction": [-9, 0], "timeDelayFire1": 0.1,
//           "timeDelayFire2": 0.15}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace game {

class TNT;

class GunPro : public engine::Component {
public:
    std::vector<engine::Ref<game::TNT>> TNT;
    std::vector<engine::Ref<engine::Object>> firePoint;
    engine::PrefabRef ball;
    engine::Vec2 direction;
    float timeDelayFire1 = 0.1f;
    float timeDelayFire2 = 0.15f;

    void fire();

private:
    engine::Sequence waitI();
};

}  // namespace game
