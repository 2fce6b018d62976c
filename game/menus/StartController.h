#pragma once
// The start scene's controller: the launch step, the title screen's buttons, the level list
// (locks, stars, the star total), the loading bar, the earn-coins video, the no-video banner and
// the developer test panel. One per start scene; the scene is rebuilt from the save store at
// every visit.
//
// Content (wired by id):
//   canvasMainStart   Canvas    the menu canvas; it keeps the width on screens of 16:10 or narrower
//   popupLevel, panelLoading, panelSetting, popupOpenEarnCoin, panelShop, popupSpin
//                     objects   the panels and popups, hidden as authored
//   sliderLoadding    UiSlider  the loading bar
//   ListBtSelectLevel [object]  level buttons in level order, named "1", "2", ...; children by
//                               position: 0 background picture (UiImage), 1 shown when unlocked,
//                               2 the lock, 3/4/5 the third/second/first star (UiImage)
//   imgStartDefault, imgStartAfter   pictures of a star not earned / earned
//   textStar, textCoin, textCoinEarnCoin   UiText
//   popupError        UiRect    the no-video banner, parked out of view (its authored place) in a
//                               full-screen parent with centre anchors: y 0 is the middle
//   panelToolTest     object    the developer test panel
//   btOpenTool        object    the button that opens it; shown only with the developer setting
//   listSpriteBT      [picture] level-button backgrounds by map type (entry t - 1 for type t)
//   heroBike          object    where the title screen shows the bike that will be ridden
//   listBikeLook      [prefab]  the 18 skins' looks, by skin index
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class Canvas;
class UiRect;
class UiSlider;
class UiText;
}  // namespace engine

namespace game {

class StartController : public engine::Component {
public:
    static engine::Ref<StartController> instance;
    // Set once at start-up: a level was named on the command line, so the launch plays it at
    // once; the developer test panel may be opened.
    static bool playLevelAtLaunch;
    static bool devTools;

    engine::Ref<engine::Canvas> canvasMainStart;
    engine::Ref<engine::Object> popupLevel, panelLoading, panelSetting, popupOpenEarnCoin, panelShop, popupSpin;
    engine::Ref<engine::UiSlider> sliderLoadding;
    std::vector<engine::Ref<engine::Object>> ListBtSelectLevel;
    std::string imgStartDefault = "Sprites/star_empty";
    std::string imgStartAfter = "Sprites/star";
    engine::Ref<engine::UiText> textStar, textCoin, textCoinEarnCoin;
    engine::Ref<engine::UiRect> popupError;
    int countStar = 0;
    int coin_earn_video = 1000;
    engine::Ref<engine::Object> panelToolTest;
    engine::Ref<engine::Object> btOpenTool;
    std::vector<std::string> listSpriteBT;
    engine::Ref<engine::Object> heroBike;
    std::vector<engine::PrefabRef> listBikeLook;
    float ratioScreen = 0;
    bool widthL = false;
    bool notMove = false;
    // How long the very first launch waits for the remote values before it plays (real time).
    float maxWaitRemoteSeconds = 2;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Once per app launch, from the persistent scene data's first frame.
    void loadStart();

    // Buttons.
    void btStart();
    void btNext();
    void btBack();
    void btSelectLevel(int Level);
    void BtOnShop();
    void BtOffShop();
    void OnShopInSelectLevel();
    void Setting();
    void offSetting();
    void OpenPopupSpin();
    void btOpenPopupEarnCoin();
    void ClosePopupEarnCoin();
    void btWatchVideoToEarnCoin();
    void BtOpenURL(const std::string& url);
    void BtOpenURL_Tarvo(const std::string& url);
    void OpenTool();
    void CloseTool();
    void AddCoinT();
    void UnlockLevel();

    // For the other screens.
    void PopupErrorDown();
    void UpdateCoin();
    void openPopupLevel();
    void AutoRunGame();
    void loadS();
    void ActionAfterVideoEarnCoin();

    // Shows the skin that the next ride uses on the title screen.
    void showHeroBike();
    // The panels and popups open now, in the order they are drawn (the last is on top).
    std::vector<const engine::Object*> openPanels() const;

private:
    engine::Sequence waitFirstLaunch();
    engine::Sequence waitUpdateCoin(int amount);
    engine::Sequence waitUp();
    void fillBar(float seconds, bool thenPlay);
    void playLevel(int level);
    void payEarnedCoins(int amount);

    int pendingEarnCoins_ = 0;  // earned by video, not yet credited
    float bannerRest_ = 0;      // where the banner is parked out of view
    engine::Ref<engine::Object> heroLook_;
};

}  // namespace game
