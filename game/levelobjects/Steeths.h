#pragma once
// A flap that a relay turns (rotations) to `anpha` degrees in `time` seconds. It can move a part
// onto the passing layer while it turns, switch on a jump pad afterwards, and hold the bike's gas
// and brake from the level's start until the turn is over.
//
// Content: child  object put on layer 15 with useChild;  Jump  inactive object switched on with useJump.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Steeths : public engine::Component {
public:
    bool is360 = false;  // turn by the full difference of angles, not the shortest way
    bool useChild = false;
    bool useJump = false;
    float time = 0;
    float anpha = 0;
    float timeDelays = 0.001f;
    engine::Ref<engine::Object> child;
    engine::Ref<engine::Object> Jump;
    bool bikeNotMove = false;

    void start() override;

    void rotations();
    void ActiveJump();
    void SetBikeMove();
};

}  // namespace game
