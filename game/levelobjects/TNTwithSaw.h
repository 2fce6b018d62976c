#pragma once
// A crate beside a saw held in place. When a relay fires it, the saw is let go and thrown (its
// velocity set to F, or an impulse of `force` along F) and the crate goes off; reset puts the
// saw back where it stood, static, and arms the crate again.
//
// Content: {"type": "TNTwithSaw", "Saw": "<id of an object with a RigidBody>", "TNT": "<crate id>",
//           "F": [-4, 6], "addForce": false, "force": 20}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class TNT;

class TNTwithSaw : public engine::Component {
public:
    engine::Ref<engine::Object> Saw;
    engine::Ref<game::TNT> TNT;
    engine::Vec2 vtStart;  // the saw's position on the first frame
    engine::Vec2 F;
    bool addForce = false;
    float force = 20;

    void start() override;

    void fire();
    void reset();
};

}  // namespace game
