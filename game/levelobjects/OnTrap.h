#pragma once
// Reveals a hidden object: the bike's body shows it the first time it enters, the bike's top
// ("shellTop") at every entry.
//
// Content: {"type": "OnTrap", "needOn": "<id of an inactive object>"}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class OnTrap : public engine::Component {
public:
    bool isTouch = false;
    engine::Ref<engine::Object> needOn;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
