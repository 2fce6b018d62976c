#pragma once
// The rider's head trigger: the rider dies when it meets a "die" object or the ground (layer 8).
#include "engine/core/Component.h"

namespace moto {

class HeadOfBike : public mf::Component {
public:
    void onTriggerEnter(mf::Collider& other) override;
};

}  // namespace moto
