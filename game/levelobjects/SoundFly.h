#pragma once
// A shout that sometimes plays: at the bike body's first entry a draw from 1 to `end` (both
// included) plays the "hoo" sound when it comes out at 2 or more (three times in four with the
// default); never again for this object.
//
// Content: {"type": "SoundFly", "end": 5}
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class SoundFly : public engine::Component {
public:
    float end = 5;
    bool touchEd = false;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
