#pragma once
// One skin button of the shop (named with its skin index, "0" to "17"): owned or locked, on
// trial or not, and what a tap on it does. Child 1 of the button is its lock.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class SetUnlock : public engine::Component {
public:
    bool unlock = false;  // the skin is owned
    bool tring = false;   // the skin is on trial
    std::string nameBT;
    int index = 0;

    void awake() override;
    void onEnable() override;

    void setLockOrUnlock();
    void setTrySkin();
    void Ontap();
};

}  // namespace game
