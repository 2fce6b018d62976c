#pragma once
// Slides its object in a straight line from where it stood on the first frame to vt over
// movementTime seconds, once a relay calls move; the position is set directly in each physics
// step, and the object then rests at vt.
//
// Content: {"type": "MoveSaw", "vt": [x, y], "movementTime": 4}
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class MoveSaw : public engine::Component {
public:
    engine::Vec2 vt;
    engine::Vec2 vtStart;
    bool action = false;
    float lerpValue = 0;  // grows past 1; the slide itself never resets it
    float movementTime = 4;

    void start() override;
    void fixedUpdate() override;

    void move();
    void setVT();
};

}  // namespace game
