#pragma once
// The finish's offer of a level skin for a rewarded video, in the gameplay scene: a large
// preview, a get-it-now button and, once got, a button that goes on to the finish.
//
// Content (on the popup, the canvas's popupNewSkin; wired by id):
//   listBikeView  [prefab]  the 18 preview templates
//   viewPos       object    the preview's anchor
//   btGetNow, btGet         buttons: get by video (bound to GetNow); shown once got (ClosePopup)
//   textTop       UiText    the title
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class UiText;
}

namespace game {

class PopupNewSkinInGame : public engine::Component {
public:
    static engine::Ref<PopupNewSkinInGame> instance;

    engine::Ref<engine::Object> oldBikeView;
    std::vector<engine::PrefabRef> listBikeView;
    engine::Ref<engine::Object> viewPos;
    int indexBike = 0;
    engine::Ref<engine::Object> btGetNow, btGet;
    engine::Ref<engine::UiText> textTop;

    void awake() override;
    // Prepares the offer of rescue skin n (1 to 5); the finish has shown the popup.
    void ShowNewBike(int n);
    void GetNow();
    void ActionGetSkin();
    void ClosePopup();
};

}  // namespace game
