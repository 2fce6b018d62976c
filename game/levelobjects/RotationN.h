#pragma once
// Spins its object in endless turns: a linear rotation tween from the angle it stands at to the
// absolute angle n × angle over `time` seconds, looping from that start for ever. It starts
// whenever the object becomes active (runStart) and on Action; each start adds another tween.
// With the defaults one counter-clockwise turn every 2 s, ending a degree short (359), so the
// jump back to the start is one degree and the spin looks continuous.
//
// Content: {"type": "RotationN", "time": 2, "n": 1, "angle": 359, "runStart": true}
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class RotationN : public engine::Component {
public:
    float time = 2;
    int n = 1;
    int angle = 359;
    bool runStart = true;

    void onEnable() override;

    void Action();
};

}  // namespace game
