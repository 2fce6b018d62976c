#pragma once
// A single explosive crate. It has no trigger of its own: guns, relays and other crates set it
// off. Going off plays the explosion, shakes the camera, leaves its effect where the crate
// stands and spends the crate (layer 12, hidden, no longer solid); notHide arms it again.
//
// Content: {"type": "TNT", "boom": "Fx/TNTBoom"}
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class TNT : public engine::Component {
public:
    engine::PrefabRef boom;  // the explosion effect

    void explode();
    void notHide();
};

}  // namespace game
