#pragma once
// A plank that rises with the bike on it and throws it: the body's trigger entering starts it,
// 0.5 s later the bike is carried up to world y `y` in `time` seconds, and thrown along its own
// up 0.3 s before the top (or along the plank's up after `time2` with notWait). The plank stays
// up. With bikeNotMove the bike's gas and brake are blocked from the level's start until 1 s
// after the bike leaves it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

class WoodMove : public engine::Component {
public:
    float y = 0;
    float time = 0;
    float time2 = 0;
    bool notWait = false;
    bool bikeNotMove = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void moveW();
    void setVT();

private:
    friend struct LevelObjectTestAccess;
    engine::Sequence waitMove();
    engine::Sequence wait1();
    engine::Sequence wait2();
    engine::Sequence waitBikeMove();

    bool isTouch = false;
    engine::Vec3 vtStart;
};

}  // namespace game
