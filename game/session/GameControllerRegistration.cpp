// Fields and operations of GameController that the scene and its buttons reach by name.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/session/GameController.h"

namespace game {

// Binds GameController's members to the names by which scene data and buttons find them, fields
// first and then operations. Renaming or dropping an entry breaks each scene that still uses the
// old name, even though the C++ code compiles. Among the fields are tuning values the finish code
// reads, such as the coins per star count, coin_earn_to_video and LevelMax, beside running state
// such as timeL, starLevel and coinBonusLC. The guards finishRun_ and pendingEarnCoins_ are left
// out, so they are changed from code alone. skipLevel differs from the plain button handlers in
// taking a text, which it passes on as the video's place.
MOTOFLIP_COMPONENT(GameController,
    // Level start.
    FIELD(cam), FIELD(textTime), FIELD(textTimeNB), FIELD(listViewNoBanner), FIELD(imgTimerNB), FIELD(btRestartNB),
    FIELD(listBike), FIELD(map_load_oder), FIELD(arrListNameLV), FIELD(cdm), FIELD(NewLevel), FIELD(levelLuu),
    FIELD(freeRespawns), FIELD(timeFlip), FIELD(coint_0_star), FIELD(coint_1_star), FIELD(coint_2_star),
    FIELD(coint_3_star), FIELD(coin_earn_to_video), FIELD(LevelMax),
    // Clock and time summary.
    FIELD(timeL), FIELD(timeBonus), FIELD(timeAf), FIELD(a), FIELD(b), FIELD(c), FIELD(textTimeStart1),
    FIELD(textTimeStart2), FIELD(textTimeStart3), FIELD(newBest),
    // Finish and rewards.
    FIELD(isFinished), FIELD(touchED), FIELD(starLevel), FIELD(coinBonusLC), FIELD(textCoinLC),
    FIELD(textCoinBTBonusLC), FIELD(textBtEarnCoin), FIELD(textCoinNomal), FIELD(btBonusCoinLC), FIELD(btNextLC),
    FIELD(flower),
    // Error popup and interface.
    FIELD(popupError), FIELD(positionT), FIELD(notMove), FIELD(canvasMain), FIELD(textFlip), FIELD(textF),
    FIELD(bikeNotMove),
    // Operations.
    OPERATION(selectLevel), OPERATION(StartTime), OPERATION(StopTime), OPERATION(RestartTime), OPERATION(saveTime),
    OPERATION(SearchTimeLive), OPERATION(Finished), OPERATION(setImageStart), OPERATION(BtBonusCoinLC),
    OPERATION(ActionBonusCoinLC), OPERATION(OpenPopupEarnCoin), OPERATION(ClosePopupEarnCoin),
    OPERATION(btWatchVideoToEarnCoin), OPERATION(ActionAfterVideoEarnCoin), OPERATION(btNextLevel),
    OPERATION(ActiveAfterInterNextLevel), OPERATION(btRevive), OPERATION(btWatchVideoToRevive),
    OPERATION(ReviveAfterVideo), OPERATION(ActionRevive), OPERATION(btRestart), OPERATION(ActionAfterRestart),
    OPERATION(ReviveRestart), OPERATION(skipLevel), OPERATION(skipLevelAfterVideo), OPERATION(btBackToSelect),
    OPERATION(PopupErrorDown), OPERATION(btGasDown), OPERATION(btGasUp), OPERATION(btBrakeDown), OPERATION(btBrakeUp),
    OPERATION(btRotateClockwiseDown), OPERATION(btRotateClockwiseUp), OPERATION(btTurnBackClockwiseDown),
    OPERATION(btTurnBackClockwiseUp), OPERATION(btPause), OPERATION(btPlay), OPERATION(offMusic), OPERATION(offSound),
    OPERATION(OpenShop), OPERATION(SetTextFlip));

}  // namespace game
