#pragma once
// A row of presses (ChildOfCompression): the bike's body trigger starts them one after another,
// `timeDeslay` seconds apart, once; each then works up and down for the rest of the level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace game {

class ChildOfCompression;

class Compression : public engine::Component {
public:
    std::vector<engine::Ref<ChildOfCompression>> listChild;  // in starting order
    float timeDeslay = 1;

    void onTriggerEnter(engine::Collider& other) override;

    void Action();
    void ResetStatus();

private:
    friend struct LevelObjectTestAccess;
    engine::Sequence waitAction();
    bool isTouched = false;
};

}  // namespace game
