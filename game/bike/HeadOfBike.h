#pragma once
// The rider's head trigger: the rider dies when it meets a "die" object or the ground (layer 8).
#include "engine/core/Component.h"

namespace game {

class HeadOfBike : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
