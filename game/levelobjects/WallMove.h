#pragma once
// A wall that slides `x` metres sideways in `time` seconds from the level's start, whatever the
// bike does, and carries the bike while the body's trigger touches it. With startTime the bike's
// first departure from it starts the run clock.
#include "engine/core/Component.h"

namespace game {

class WallMove : public engine::Component {
public:
    float time = 2;
    float x = 0;
    bool startTime = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    friend struct LevelObjectTestAccess;
    bool touch = false;  // this wall has started the clock
};

}  // namespace game
