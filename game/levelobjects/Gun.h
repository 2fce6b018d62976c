#pragma once
// A one-barrel gun. Every shot sets off the crates at its muzzle (the blast: sound, shake and
// effect), then 0.2 s later spawns the projectile at firePoint, unrotated, at the top of the
// scene. Unless isStart is set it fires once by itself 0.7 s after the level loads (velocity
// `direction`, gone after 4 s). `fire` (a relay) shoots either a scaled projectile with an
// impulse of Force along `direction`, or one at velocity `direction` whose Bounce knocks the
// bike back with Force; those live 7 s.
//
// Content: {"type": "Gun", "TNT": ["<crate id>"], "ball": "Traps/Cannonball", "firePoint": "<id>",
//           "direction": [-8, 0], "isStart": false, "useScale": false, "Force": 600,
//           "ScaleX": 1, "ScaleY": 1}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace game {

class TNT;

class Gun : public engine::Component {
public:
    std::vector<engine::Ref<game::TNT>> TNT;
    engine::PrefabRef ball;
    engine::Ref<engine::Object> firePoint;
    engine::Vec2 direction;
    bool isStart = false;
    bool useScale = false;
    float Force = 0;
    float ScaleX = 0, ScaleY = 0;

    void start() override;

    void fire();

private:
    engine::Sequence waitFire();
    engine::Sequence waitI();
    void blast();
    engine::Object* spawnBall();
};

}  // namespace game
