#pragma once
// The bike body's trigger (tag "shell"): counts flips between leaving and touching the ground
// (layers 8 and 10), kills on "die", and applies the zones the body passes through.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class newBikeController;

class Shell : public engine::Component {
public:
    engine::Ref<newBikeController> bc;  // the bike this trigger belongs to (set in the template)

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    friend struct BikeTestAccess;
    newBikeController* bike() const;
    void countFlips(newBikeController& bike);

    bool touched = false;  // a "bounce" zone has thrown this bike
    int angleBf = 0;
    int angleAf = 0;
    int countRotation = 0;
};

}  // namespace game
