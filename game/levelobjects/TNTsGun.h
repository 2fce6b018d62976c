#pragma once
// A crate that goes off when the bike's body ("shell") touches it, once. Its blast sets off the
// neighbouring crates that are still armed, drops loose objects, and 0.2 s later throws a
// projectile from a point fixed when the crate was made (0.5 above the crate, plus x and y);
// it can switch on a further object shortly after.
//
// Content: {"type": "TNTsGun", "boom": "Fx/TNTBoom", "bullect": "Traps/Bomb", "direction": [1, 1],
//           "Force": 8, "x": 0, "y": 0, "delay": false, "timeDelay": 0.1, "changeRB": false,
//           "massNew": 3, "listTNT": ["<crate id>"], "listObjectFall": ["<id>"],
//           "gameObjectOn": "<id>", "timeDelayOn": 0.1}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace game {

class TNT;

class TNTsGun : public engine::Component {
public:
    engine::PrefabRef boom;
    engine::Ref<engine::Object> gameObjectOn;
    std::vector<engine::Ref<engine::Object>> listObjectFall;
    engine::PrefabRef bullect;
    engine::Vec2 direction;
    float Force = 0;
    float timeDelay = 0.1f;
    float massNew = 3;
    float timeDelayOn = 0.1f;
    bool isTouch = false;
    bool delay = false;
    bool changeRB = false;
    std::vector<engine::Ref<game::TNT>> listTNT;
    float x = 0, y = 0;
    float xP = 0, YP = 0;  // the projectile's spawn point

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    void explode();
    void onGameObject();

private:
    engine::Sequence waitFire();
};

}  // namespace game
