#pragma once
// The finish's offer of a skin to try, for a rewarded video, in the gameplay scene: a random
// skin the player does not own, lent until the next finish.
//
// Content (on the popup, the canvas's popupTrySkin; wired by id): listBikeView [prefab],
// viewPos (anchor), btGetNow (bound to TryNow), btGet (shown once lent; ClosePopup).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PopupTrySkin : public engine::Component {
public:
    static engine::Ref<PopupTrySkin> instance;

    engine::Ref<engine::Object> oldBikeView;
    std::vector<engine::PrefabRef> listBikeView;
    engine::Ref<engine::Object> viewPos;
    engine::Ref<engine::Object> btGetNow, btGet;
    std::vector<int> listAdd;
    int index = 0;

    void awake() override;
    // Chooses and shows the skin to try; the finish has shown the popup.
    void ShowNewBike();
    void TryNow();
    void ActionTrySkin();
    void ClosePopup();
};

}  // namespace game
