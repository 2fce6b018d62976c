#pragma once
// The gameplay scene's controller: picks and creates the level, holds the in-game interface's
// references, runs the clock forwarders, the finish panel, the revive and restart paths and
// the driving controls. One per gameplay scene.
//
// Content (the gameplay scene wires these by id; everything else has a default):
//   cam                Camera       the main camera
//   textTimeNB         UiText       the clock text
//   listViewNoBanner, imgTimerNB, btRestartNB   objects shown when the scene starts
//   listBike           [prefab]     the 18 bike templates in skin-index order ("Bike/Bike0" ...)
//   coin_earn_to_video int          coins of the earn-coins video when the coin table is unreadable
//   LevelMax           int          the last level (15)
//   textTimeStart1..3  UiText       the three star limits on the finish panel
//   newBest            object       the new-best mark, hidden as authored
//   textCoinLC, textCoinBTBonusLC, textBtEarnCoin, textCoinNomal   UiText of the finish panel
//   btBonusCoinLC      object       the double-coins button (an object with a UiButton)
//   btNextLC           UiButton     the next-level button
//   flower             prefab       the finish effect
//   popupError         UiRect       the no-video notice; anchored at the middle of a full-screen
//                                   parent, so that anchored y 0 is the middle of the view
//   positionT          UiRect       its resting place: its anchored y, out of view, in the same
//                                   parent and anchors as popupError
//   canvasMain         Canvas       the interface canvas (flip texts are created in it)
//   textFlip           prefab       the flip text: a root with a UiRect (centre anchors) and two
//                                   child objects with a UiText each
// Buttons bind these operations by name: btGasDown/Up, btBrakeDown/Up,
// btRotateClockwiseDown/Up, btTurnBackClockwiseDown/Up (onDown/onUp), btPause, btPlay,
// offMusic, offSound, OpenShop, btRestart, btRevive, btWatchVideoToRevive, ReviveRestart,
// skipLevel (with the place name as argument), btBackToSelect, BtBonusCoinLC,
// OpenPopupEarnCoin, ClosePopupEarnCoin, btWatchVideoToEarnCoin, btNextLevel, btWatchReplay (onClick).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class Camera;
class Canvas;
class UiButton;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

struct DrivePress;
enum class ReplayInput : uint8_t;
enum class ReplayEnd : uint8_t;

class GameController : public engine::Component {
public:
    static engine::Ref<GameController> instance;
    // A level file that replaces the level order's choice (test levels); empty: the order decides.
    static std::string levelFile;
    static constexpr const char* KEYNAME_LEVEL_FILE = "Level/";

    // ---- level start ----
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::UiText> textTime;
    engine::Ref<engine::UiText> textTimeNB;
    engine::Ref<engine::Object> listViewNoBanner, imgTimerNB, btRestartNB;
    std::vector<engine::PrefabRef> listBike;
    std::string map_load_oder;
    std::vector<std::string> arrListNameLV;
    std::string cdm;
    engine::Ref<engine::Object> NewLevel;
    int levelLuu = 0;
    float freeRespawns = 0;
    float timeFlip = 0.2f;
    int coint_0_star = 0, coint_1_star = 0, coint_2_star = 0, coint_3_star = 0;
    int coin_earn_to_video = 0;
    int LevelMax = 15;

    // ---- clock and time summary ----
    float timeL = 0;      // whole seconds of the clock
    float timeBonus = 0;  // flip credit of this scene, seconds
    float timeAf = 0;     // the run's time after the flip credit
    float a = 0, b = 0, c = 0;  // hundredths, seconds, minutes of timeAf
    engine::Ref<engine::UiText> textTimeStart1, textTimeStart2, textTimeStart3;
    engine::Ref<engine::Object> newBest;

    // ---- finish and rewards ----
    bool isFinished = false;
    bool touchED = false;
    int starLevel = 0;
    int coinBonusLC = 0;
    engine::Ref<engine::UiText> textCoinLC, textCoinBTBonusLC, textBtEarnCoin, textCoinNomal;
    engine::Ref<engine::Object> btBonusCoinLC;
    engine::Ref<engine::UiButton> btNextLC;
    engine::PrefabRef flower;

    // ---- error popup ----
    engine::Ref<engine::UiRect> popupError;
    engine::Ref<engine::UiRect> positionT;
    bool notMove = false;

    // ---- interface ----
    engine::Ref<engine::Canvas> canvasMain;
    engine::PrefabRef textFlip;
    engine::Ref<engine::Object> textF;
    bool bikeNotMove = false;

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Level start.
    void selectLevel();

    // Clock forwarders and the time summary.
    void StartTime();
    void StopTime();
    void RestartTime();
    void saveTime();
    void SearchTimeLive();
    void showTimeSummary();

    // Finish and rewards.
    void Finished();
    void setImageStart();
    void BtBonusCoinLC();
    void ActionBonusCoinLC();
    void OpenPopupEarnCoin();
    void ClosePopupEarnCoin();
    void btWatchVideoToEarnCoin();
    void ActionAfterVideoEarnCoin();
    void btNextLevel();
    void ActiveAfterInterNextLevel();
    // Plays the attempt just finished back (the finish panel's "watch replay").
    void btWatchReplay();

    // Death, revive and restart.
    void btRevive();
    void btWatchVideoToRevive();
    void ReviveAfterVideo();
    void ActionRevive();
    void btRestart();
    void ActionAfterRestart();
    void ReviveRestart();
    void skipLevel(const std::string& position);
    void skipLevelAfterVideo();
    void btBackToSelect();
    void PopupErrorDown();

    // Driving controls and the ride's interface.
    void btGasDown();
    void btGasUp();
    void btBrakeDown();
    void btBrakeUp();
    void btRotateClockwiseDown();
    void btRotateClockwiseUp();
    void btTurnBackClockwiseDown();
    void btTurnBackClockwiseUp();
    void btPause();
    void btPlay();
    void offMusic();
    void offSound();
    void OpenShop();
    void SetTextFlip(int n);

    // The level's name for events (the level controller's, else the chosen one).
    std::string levelNameForEvents() const;

private:
    void readTuning();
    engine::Object* createLevel(const std::string& name);
    engine::Object* createLevelFromFile(const std::string& path);
    void startClockOnPress();
    void drive(const DrivePress& control);
    void setBonusButtonsClickable(bool clickable);
    engine::Sequence waitSaveTime();
    engine::Sequence waitUpdateTextCoinLC();
    engine::Sequence waitUpdateCoin();
    void payEarnedCoins(int amount);
    // What the attempt's recording is told of: an input that changed it, or that it ends.
    static void record(ReplayInput input, uint32_t arg = 0);
    static void recordLeaving(ReplayEnd why);

    bool finishRun_ = false;    // Finished ran in this scene
    int pendingEarnCoins_ = 0;  // earned by video, not yet credited
};

}  // namespace game
