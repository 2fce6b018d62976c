#pragma once
// A free-moving saw that kills the rider when the body's trigger meets it; a rising plank
// (WoodMove) sets it moving sideways at `x` m/s when it throws the bike.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

namespace game {

class SawInWater : public engine::Component {
public:
    static engine::Ref<SawInWater> instance;  // the last saw created

    float x = 0;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void startRun();
    void resetVT();

private:
    friend struct LevelObjectTestAccess;
    engine::Ref<engine::RigidBody> rb;
    engine::Vec3 vtStart;
};

}  // namespace game
