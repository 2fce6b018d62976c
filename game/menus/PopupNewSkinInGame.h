#pragma once
// The finish's offer of a level skin for a rewarded video, in the gameplay scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PopupNewSkinInGame : public engine::Component {
public:
    static engine::Ref<PopupNewSkinInGame> instance;

    int indexBike = 0;

    void awake() override;
    // Prepares the offer of rescue skin n (1 to 5); the finish has shown the popup.
    void ShowNewBike(int n);
};

}  // namespace game
