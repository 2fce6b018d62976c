#pragma once
// A trigger relay that starts every mechanism it holds, `time` seconds after the bike ("bike")
// enters, at every entry (or, with Touch_1, the first only). A new entry within the wait starts
// it again, so several bike colliders entering together give one run. A projectile ("ball")
// turns the flap `st` at once, every time.
//
// What it starts, in this order: st (rotations), sc (action), moveSaw (move), SawMove (let roll,
// and its drive removed 7 s later), RotationN (Action).
//
// Content: {"type": "CollisionDetection", "sc": "<id>", "st": "<id>", "moveSaw": "<id>",
//           "SawMove": "<id>", "RotationN": "<id>", "time": 0.001, "Touch_1": false}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace game {

class MoveSaw;
class RotationN;
class SawMove;
class ScrollBar;
class Steeths;

class CollisionDetection : public engine::Component {
public:
    engine::Ref<ScrollBar> sc;
    engine::Ref<Steeths> st;
    engine::Ref<MoveSaw> moveSaw;
    engine::Ref<game::SawMove> SawMove;
    engine::Ref<game::RotationN> RotationN;
    float time = 0.001f;
    engine::SequenceHandle co;  // the pending start
    bool Touch_1 = false;
    bool canTouch = false;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence waitAction();
    engine::Sequence waitSawmove(engine::Ref<game::SawMove> saw);
};

}  // namespace game
