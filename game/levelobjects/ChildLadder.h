#pragma once
// A plank of a ladder. Broken (touch): it falls light and slow, turns non-solid `timeDestroy`
// seconds later and is removed 2 s after the break. Touched directly by the bike's body trigger
// or by "destroy_wood" on a trigger of its own, it stays in place but stops holding the bike
// `timeTrig` seconds later.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {
class BoxCollider;
class RigidBody;
}  // namespace engine

namespace game {

class ChildLadder : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::BoxCollider> box;
    float reduceMass = 0.1f;
    float reduceGravity = 0.4f;
    float timeDestroy = 1;
    float timeTrig = 0.02f;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    void touch();

private:
    engine::Sequence waitIsTrig(float delay);
    engine::Sequence waitRemove();
    engine::SequenceHandle trig_;
    engine::SequenceHandle removal_;
};

}  // namespace game
