#pragma once
// A stack of boxes that bursts when the bike's body first enters its trigger: timeDelay later
// every Bin is thrown with its own random impulse (chooseCollsion 1) or toppled (2); other values
// do nothing. Once per level load.
//
// Content: {"type": "ListBox", "listBin": ["<id>", ...], "ForceMin": 4, "ForceMax": 8,
//           "xMIn": 1, "xMax": 3, "yMin": 1, "yMax": 3, "chooseCollsion": 1, "timeDelay": 0.01}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class Bin;

class ListBox : public engine::Component {
public:
    std::vector<engine::Ref<game::Bin>> listBin;
    float ForceMin = 0, ForceMax = 0;
    int xMIn = 0, xMax = 0, yMin = 0, yMax = 0;
    bool canTouch = false;
    int chooseCollsion = 1;
    float timeDelay = 0.01f;

    void onTriggerEnter(engine::Collider& other) override;

    void ActionC();
};

}  // namespace game
