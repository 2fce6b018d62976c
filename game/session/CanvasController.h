#pragma once
// The gameplay interface's objects, so that the session can show and hide them. One per
// gameplay scene; every field is wired by the scene (by id).
//
// Content:
//   ListBtControll    object   the four driving controls
//   btPause, btRestart          the ride's pause and restart buttons
//   PanelPause        object   the pause panel (resume, restart, skip, the switches, back)
//   btReviveRestart   object   its back-to-the-checkpoint button, clickable once a checkpoint is reached
//   btTichmusic, btTichSound    the check marks of the music and sound switches
//   PanelRevive, btRevive, btWatchVideoToRevive   the revive panel (free revive shown, video
//                               revive hidden as authored)
//   textReviveHint    UiText   the revive panel's line saying where a revive starts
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

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class CanvasController : public engine::Component {
public:
    static engine::Ref<CanvasController> instance;

    engine::Ref<engine::Object> ListBtControll;
    engine::Ref<engine::Object> btPause;
    engine::Ref<engine::Object> btRestart;
    engine::Ref<engine::Object> PanelPause;
    engine::Ref<engine::Object> btReviveRestart;
    engine::Ref<engine::Object> btTichmusic, btTichSound;
    engine::Ref<engine::Object> PanelRevive, btRevive, btWatchVideoToRevive;
    engine::Ref<engine::UiText> textReviveHint;
    engine::Ref<engine::Object> PanelFinished;
    engine::Ref<engine::UiText> textLevelFinish;
    engine::Ref<engine::Object> start1, start2, start3;
    engine::Ref<engine::UiText> textYourTime, textBestTime;
    engine::Ref<engine::Object> popupEarnCoin;
    engine::Ref<engine::Object> panelRate;
    engine::Ref<engine::Object> popupNewSkin, popupTrySkin;
    engine::Ref<engine::UiText> textLevel, textLevelNB;
    engine::Ref<engine::UiImage> panelBG;
    std::vector<std::string> listBG;

    void awake() override;

    // The background picture of the current level (LevelController::setBG).
    void setPanelBG();

    // The name of the panel or popup on screen, if any (pause, revive, finish, then popups).
    const engine::Object* shownPanel() const;
};

}  // namespace game
