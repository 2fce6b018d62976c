#pragma once
// Shuttles its object between two points for ever from the level's first frame: to vt1 in time1
// seconds, a pause of timeDelay, to vt2 in time2, a pause, and again.
//
// Content: {"type": "MoveLoop", "vt1": [x, y], "vt2": [x, y], "time1": 2, "time2": 2, "timeDelay": 0.01}
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class MoveLoop : public engine::Component {
public:
    bool runStart = false;  // kept with the level data; the shuttle always starts
    engine::Vec2 vt1;
    engine::Vec2 vt2;
    float time1 = 0;
    float time2 = 0;
    float timeDelay = 0.01f;

    void start() override;

    // The two legs, each started from the other.
    void MoveLoop1();
    void MovePlus();

private:
    void leg(engine::Vec2 to, float seconds, const char* then);
};

}  // namespace game
