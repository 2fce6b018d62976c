#pragma once
// The gameplay interface's objects, so that the session can show and hide them. One per
// gameplay scene; every field is wired by the scene (by id).
//
// Content:
//   ListBtControll    object   the four driving controls
//   btPause, btRestart          the ride's pause and restart buttons
//   PanelPause        object   the pause panel (resume, restart, skip, the switches, back)
//   btTichmusic, btTichSound    the check marks of the music and sound switches
//   PanelRevive, btRevive, btWatchVideoToRevive   the revive panel (free revive shown, video
//                               revive hidden as authored)
//   PanelFinished, textLevelFinish (UiText), start1, start2, start3 (hidden as authored),
//   textYourTime, textBestTime (UiText)           the finish panel
//   popupEarnCoin, panelRate, popupNewSkin, popupTrySkin   popups, hidden as authored
//   textLevel, textLevelNB    UiText   the level labels ("#7")
//   panelBG           UiImage  the interface background picture
//   listBG            [image]  the pictures, indexed by LevelController::setBG
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace mf {
class UiImage;
class UiText;
}  // namespace mf

namespace moto {

class CanvasController : public mf::Component {
public:
    static mf::Ref<CanvasController> instance;

    mf::Ref<mf::Object> ListBtControll;
    mf::Ref<mf::Object> btPause;
    mf::Ref<mf::Object> btRestart;
    mf::Ref<mf::Object> PanelPause;
    mf::Ref<mf::Object> btTichmusic, btTichSound;
    mf::Ref<mf::Object> PanelRevive, btRevive, btWatchVideoToRevive;
    mf::Ref<mf::Object> PanelFinished;
    mf::Ref<mf::UiText> textLevelFinish;
    mf::Ref<mf::Object> start1, start2, start3;
    mf::Ref<mf::UiText> textYourTime, textBestTime;
    mf::Ref<mf::Object> popupEarnCoin;
    mf::Ref<mf::Object> panelRate;
    mf::Ref<mf::Object> popupNewSkin, popupTrySkin;
    mf::Ref<mf::UiText> textLevel, textLevelNB;
    mf::Ref<mf::UiImage> panelBG;
    std::vector<std::string> listBG;

    void awake() override;

    // The background picture of the current level (LevelController::setBG).
    void setPanelBG();

    // The name of the panel or popup on screen, if any (pause, revive, finish, then popups).
    const mf::Object* shownPanel() const;
};

}  // namespace moto
