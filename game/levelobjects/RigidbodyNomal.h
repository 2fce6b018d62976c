#pragma once
// A trigger that drops bodies: every entry of the bike's body hands each body of listRB to
// physics, in order (isTouch, when set in the level data, switches it off).
//
// Content: {"type": "RigidbodyNomal", "listRB": ["<id>", ...]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class RigidbodyNomal : public engine::Component {
public:
    bool isTouch = false;
    std::vector<engine::Ref<engine::Object>> listRB;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
