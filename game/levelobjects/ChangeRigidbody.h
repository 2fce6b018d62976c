#pragma once
// Holds the ParentMove that a relay starts (through parentMove), and ChangeRB starts it too.
//
// Content: {"type": "ChangeRigidbody", "parentMove": "<id of an object with a ParentMove>"}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class ParentMove;

class ChangeRigidbody : public engine::Component {
public:
    bool go = false;  // kept with the level data; nothing reads it
    float v = 2;      // likewise
    engine::Ref<ParentMove> parentMove;

    void ChangeRB();
};

}  // namespace game
