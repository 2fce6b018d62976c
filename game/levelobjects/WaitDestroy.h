#pragma once
// Removes its object: `wait` after `time` seconds, Destroys at once. Started by the object's own
// animation or by level events.
//
// Content: {"type": "WaitDestroy", "time": 2}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class CapsuleCollider;
}

namespace game {

class WaitDestroy : public engine::Component {
public:
    float time = 2;
    engine::Ref<engine::CapsuleCollider> cap;  // kept with the level data; nothing reads it
    bool first = false;                        // likewise

    void awake() override;

    void wait();
    void Destroys();

private:
    engine::Sequence waitRemove();
};

}  // namespace game
