#pragma once
// A breakable structure of planks (ChildLadder): the bike's body trigger, its top trigger, or an
// object tagged "destroy_wood" reaching the ladder's trigger breaks it (at once, or `timeDelay`
// seconds later with `delay`): the wood cracks, every plank drops away, and the further listed
// objects start to fall. The body trigger and "destroy_wood" break it on every entry; the top
// trigger only when nothing came first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ChildLadder;

class Ladder : public engine::Component {
public:
    std::vector<engine::Ref<ChildLadder>> listL;
    std::vector<engine::Ref<engine::Object>> ListOtherChild;  // each with a RigidBody
    bool delay = false;
    float timeDelay = 0.01f;

    void onTriggerEnter(engine::Collider& other) override;

    void Action();

private:
    friend struct LevelObjectTestAccess;
    bool isTouch = false;
};

}  // namespace game
