#pragma once
// The finish's offer of a skin to try for one level, for a rewarded video, in the gameplay scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PopupTrySkin : public engine::Component {
public:
    static engine::Ref<PopupTrySkin> instance;

    std::vector<int> listAdd;
    int index = 0;

    void awake() override;
    // Chooses and shows the skin to try; the finish has shown the popup.
    void ShowNewBike();
};

}  // namespace game
