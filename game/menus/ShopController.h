#pragma once
// The skin shop, a panel of the start scene: the 18 skins in three tabs (rescue 0-5, coin 6-11,
// premium 12-17) with a large preview of the focused skin, a tick on the ridden skin and a label
// on the skin on trial. Rescue skins are got by video once their level is reached (tried by video
// before); coin skins are unlocked at random for coins; owned skins are chosen by a tap.
//
// Content (on the shop panel, wired by id):
//   panelSkinVideo, panelSkinCoin, panelSkinPremium    the three tab panels
//   btRescueKin, btCoinSkin, btPremiumSkin             tab buttons (UiRect, UiImage): the open one
//                                                      sits at x tabXOpen with spriteYellow, the
//                                                      others at tabXClosed with spriteBlue
//   listBtSkinVideo   [object]  18 skin buttons named "0".."17", each with SetUnlock; child 1 is
//                               the lock
//   listBikeView      [prefab]  18 preview templates (a UiRect filling the anchor, a UiView)
//   imgViewBike, imgViewBikeC, imgViewBikeP   preview anchors of the three tabs
//   focus, imgV, imgTry         markers: frame on the focused button, tick on the ridden skin,
//                               label on the skin on trial (UiRect with centre anchors)
//   btGetSkin, btTrySkin, viewTextUnlockSkin (object), textUnlockSkin (UiText)   rescue tab
//   btEarnCoin, btUnlockRandom  coin tab buttons
//   textCoinNomal, textEarnCoin, textCoinUnlockSkin   UiText
//   popupNewBike                the new-skin popup (with ViewNewBike)
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class UiText;
}

namespace game {

class ShopController : public engine::Component {
public:
    static engine::Ref<ShopController> instance;
    enum class Tab { Rescue, Coin, Premium };

    engine::Ref<engine::Object> panelSkinVideo, panelSkinCoin, panelSkinPremium;
    engine::Ref<engine::Object> btRescueKin, btCoinSkin, btPremiumSkin;
    std::string spriteBlue, spriteYellow;
    float tabXOpen = 109, tabXClosed = 20;
    std::vector<engine::Ref<engine::Object>> listBtSkinVideo;
    std::vector<engine::PrefabRef> listBikeView;
    engine::Ref<engine::Object> imgViewBike, imgViewBikeC, imgViewBikeP;
    engine::Ref<engine::Object> oldBikeView;
    engine::Ref<engine::Object> focus, imgV, imgTry;
    engine::Ref<engine::Object> btGetSkin, btTrySkin, viewTextUnlockSkin;
    engine::Ref<engine::UiText> textUnlockSkin;
    engine::Ref<engine::Object> btEarnCoin, btUnlockRandom;
    engine::Ref<engine::UiText> textCoinNomal, textEarnCoin, textCoinUnlockSkin;
    engine::Ref<engine::Object> popupNewBike;
    // Marker places, canvas units from the button's middle; the trial label sits lower on a
    // wide screen.
    engine::Vec2 tickOffset{62, 52};
    float trialBelow = 78;
    std::string levelUnlockSkin;
    int lvUS = 0;
    int index = 0;
    int coin_earn_video = 0;
    int coin_random_unlock = 0;
    int indexST = 0;
    std::vector<engine::Ref<engine::Object>> listBtLock;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void OpenShop();
    void OnShop();
    void OpenSkinVideo();
    void OpenSkinCoin();
    void OpenSkinPremium();
    void SetupSkinVideo();
    void SetupSkinCoin();
    void SetupSkinPremium();
    void SetFocus(engine::Object* g, int i, bool unlock, bool tring);
    void ViewBikeInImgView(int skin);
    void openBtTrySkin();
    void GetSkin();
    void ActionGetSkin();
    void TrySkin();
    void ActionTrySkin();
    void EarnCoin();
    void ActionEarnCoin();
    void UnlockRandom();

    // Markers.
    void placeTick(engine::Object* button);
    void placeFocus(engine::Object* button);
    void placeTrialLabel(engine::Object* button);

    // The tab open now, if any.
    bool tabOpen(Tab tab) const;
    engine::Object* skinButton(int skin) const;

private:
    void openTab(Tab tab);
    void hideRescueControls();
    void rebuildLockedCoinButtons();
    engine::Sequence waitUpdateCoin(int amount);
    void payEarnedCoins(int amount);
    int pendingEarnCoins_ = 0;
};

}  // namespace game
