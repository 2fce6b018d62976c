#pragma once
// One press: once started (ActionN) it moves down to world y `y` in `time` seconds, pauses
// `timeDeslay` seconds, moves back up to where it started, pauses, and so on for ever. Whether it
// kills is the level's business (a part tagged "die").
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

class ChildOfCompression : public engine::Component {
public:
    float y = 0;       // pressed height
    float yStart = 0;  // upper height: where it stands on its first frame
    float time = 1;
    float timeDeslay = 1.3f;

    void start() override;

    void ActionN();
    void ResetStatus();

private:
    friend struct LevelObjectTestAccess;
    void moveTo(float height, bool thenUp);
    void startUp();
    void startDown();
    engine::Sequence waitUp();
    engine::Sequence waitDown();

    engine::Vec3 vtStart;
    engine::SequenceHandle up;
    engine::SequenceHandle down;
};

}  // namespace game
