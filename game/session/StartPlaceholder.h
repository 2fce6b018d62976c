#pragma once
// A start scene without menus: it holds the persistent objects and this, which goes on to the
// gameplay scene as soon as the remote values have arrived (or after a short bound, offline), so
// that a launch plays the configured level order.
//
// Content: {"type": "StartPlaceholder", "maxWaitSeconds": 2} on any object of the start scene.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class StartPlaceholder : public engine::Component {
public:
    float maxWaitSeconds = 2.0f;  // real time
    void start() override;

private:
    engine::Sequence waitRemoteValues();
};

}  // namespace game
