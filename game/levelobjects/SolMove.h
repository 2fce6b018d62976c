#pragma once
// A platform that rises (or sinks) under the bike: the body's trigger entering from above starts
// it, at once or `timeDeslay` seconds later; the bike rides it with lowered gravity and is pushed
// along its own up when it leaves, or when the move completes.
//
// Content: on the platform, with a trigger where the bike's body trigger meets it. The move goes
// to world y `y` in `time` seconds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

class SolMove : public engine::Component {
public:
    float y = 0;
    float time = 0;
    float Force = 600;         // push on leaving
    float ForceComplete = 0;   // push when the move completes
    bool notTouch = false;     // only a relay (moveW) starts it
    bool isWait = false;       // start timeDeslay seconds after the touch
    float g = 1.5f;            // gravity scale of the body during the ride
    float g1 = 0.5f;           // and of each wheel
    float timeDeslay = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void moveW();
    void setVT();

private:
    friend struct LevelObjectTestAccess;
    engine::Sequence waitMove();

    bool isTouch = false;
    engine::Vec3 vtStart;
};

}  // namespace game
