// Creation, the first frame and the choice of the level.
#include "game/session/GameController.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/analytics/EventController.h"
#include "game/config/RemoteConfig.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/LevelController.h"
#include "game/session/LevelOrder.h"
#include "game/session/LevelRecords.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionReport.h"
#include "game/session/SessionUi.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"

namespace game {

engine::Ref<GameController> GameController::instance;
// Static, so the choice outlives a scene reload and applies to each gameplay scene that follows.
std::string GameController::levelFile;

// Prepares what the rest of the scene relies on: the instance, normal time scale, saved
// configuration and the clock text. Reading the tuning and creating the level wait for start.
void GameController::awake() {
    instance = this;
    // Before anything of the scene runs: a played replay sets the world up itself.
    if (!ReplayPlayer::instance) {
        // The recorder is told whether this load continues from a reached checkpoint; without
        // SeamlessData it counts as a fresh start.
        const SeamlessData* seamless = SeamlessData::instance.get();
        if (ReplayRecorder* recorder = ReplayRecorder::instance.get()) recorder->sceneLoading(seamless && seamless->touchCheckPoint);
    }
    engine::Time::setTimeScale(1);  // a pause never outlives the scene it paused
    RemoteConfig::saveDataConfigIfMissing();
    ui::show(listViewNoBanner);
    ui::show(imgTimerNB);
    ui::show(btRestartNB);
    // Code that writes the clock goes through textTime, so it must be set before the first clock
    // update.
    textTime = textTimeNB;
}

// The order matters: tuning is read before selectLevel, so the new level already finds the coin
// amounts and flip credit in place. The loading event comes after level creation and therefore
// includes its cost.
void GameController::start() {
    if (SeamlessData* seamless = SeamlessData::instance.get(); seamless && seamless->touchCheckPoint)
        seamless->stopRunTime = false;  // the carried clock may run again
    readTuning();
    selectLevel();
    if (EventController* events = EventController::instance.get()) {
        // Both times are subtracted as doubles and only the small difference is narrowed to float:
        // 100.5 minus 98 reports 2.5 seconds.
        const double loading = engine::Time::realtimeSinceStartup() - static_cast<double>(Data::timeLoading());
        events->LogEvent1ParamValueLong("loading_end", "loading_time", static_cast<float>(loading));
    }
    if (MusicBackground* music = MusicBackground::instance.get()) {
        music->loadEffects();
        music->setBG_ingame();
    }
}

// Copies saved settings into the fields used during the ride. timeFlip is the credit per flip: at
// 0.2, a triple flip adds 0.6 to timeBonus in SetTextFlip.
void GameController::readTuning() {
    freeRespawns = static_cast<float>(Data::Free_respawns());
    timeFlip = Data::Time_bonus_flip();
    // An unreadable table pays the built-in star amounts; the video amount stays as the scene set it.
    const DataCoinLC builtIn;
    // A readable table overwrites all five amounts, including the scene's coin_earn_to_video.
    if (auto table = engine::fromJson<DataCoinLC>(Data::Coin_levelcomplete())) {
        coin_earn_to_video = table->coin_earn_to_video;
        coint_0_star = table->star_0;
        coint_1_star = table->star_1;
        coint_2_star = table->star_2;
        coint_3_star = table->star_3;
    } else {
        coint_0_star = builtIn.star_0;
        coint_1_star = builtIn.star_1;
        coint_2_star = builtIn.star_2;
        coint_3_star = builtIn.star_3;
    }
}

// Resolves the selected number to a level name, then creates that level, falling back to
// kFallbackLevel if the name is malformed or its file does not load. The labels and levelLuu keep
// the selected number even when the fallback is played, while cdm holds the name really used.
void GameController::selectLevel() {
    const int n = Data::levelSelected();
    map_load_oder = Data::Map_load_oder();
    std::string name = levelNameFor(map_load_oder, n, &arrListNameLV);

    if (CanvasController* canvas = CanvasController::instance.get()) {
        const std::string label = engine::concat("#", n);
        ui::setText(canvas->textLevel, label);
        ui::setText(canvas->textLevelNB, label);
    }

    engine::Object* level = nullptr;
    if (const std::string& file = levelFile; !file.empty()) {
        // A test level given on the command line replaces the level order's choice.
        level = createLevelFromFile(file);
        // createLevelFromFile has already checked the root's name, so a non-null level yields a
        // valid one. On failure level stays null and the fallback is created below.
        name = level ? levelNameOfRoot(level->name) : std::string(kFallbackLevel);
    } else if (!isLevelName(name)) {
        // The name is cut to 40 characters so that a damaged save entry cannot flood the log.
        engine::log::error("save store key 'map_load_oder': level ", n, " names '", name.substr(0, 40),
                       "', expected three letters or digits; playing ", kFallbackLevel);
        name = std::string(kFallbackLevel);
    }
    // Skipped when a test level was already created, which would otherwise put two levels in the
    // scene.
    if (!level) level = createLevel(name);
    // The name test prevents a second attempt at the fallback itself. For example, a valid name
    // without a file fails once, then the fallback is tried; if that was the first choice, only
    // the error below remains.
    if (!level && name != kFallbackLevel) {
        name = std::string(kFallbackLevel);
        level = createLevel(name);
    }
    // Neither error stops the scene: a null level is stored in NewLevel, so users of that
    // reference must check it. The search includes inactive children, because a level may be
    // authored with its controller switched off.
    if (!level)
        engine::log::error("fatal content error: the fallback level ", kLevelFolder, kFallbackLevel,
                       " cannot be loaded; the gameplay scene has no level");
    else if (!level->getComponentInChildren<LevelController>(true))
        engine::log::error("level ", name, ": no LevelController on a child of its root; no bike will be spawned");
    cdm = name;
    NewLevel = level;
    levelLuu = n;
}

// Answers null for a missing file, after logging the resolved path; selectLevel decides what to
// play instead. The name must already have passed isLevelName, since it is appended to the path as
// it is.
engine::Object* GameController::createLevel(const std::string& name) {
    const std::string path = KEYNAME_LEVEL_FILE + name;
    if (!engine::Content::exists(path)) {
        engine::log::error("level ", name, ": no level file ", engine::Content::resolvePath(path),
                       name == kFallbackLevel ? "" : "; playing the fallback level");
        return nullptr;
    }
    return world().content().instantiate(path, std::nullopt, std::nullopt, nullptr);
}

// The root's name can only be checked after instantiation, so a badly named level exists briefly
// and has to be removed again before null is returned.
engine::Object* GameController::createLevelFromFile(const std::string& path) {
    engine::Object* level = world().content().instantiateFile(path, nullptr);
    if (!level) {
        engine::log::error("level file ", path, ": cannot be loaded; playing ", kFallbackLevel);
        return nullptr;
    }
    const std::string name = levelNameOfRoot(level->name);
    if (!isLevelName(name)) {
        engine::log::error("level file ", path, ": its root is named '", level->name,
                       "', expected a name starting with three letters or digits; playing ", kFallbackLevel);
        world().destroy(level);
        // The rejected level may already have registered its LevelController as the instance.
        // Clearing it keeps the fallback level and event names from using a controller that is
        // going away; another level's controller is left alone. The lookup relies on the object
        // still being readable after destroy.
        if (LevelController* lc = level->getComponentInChildren<LevelController>(true); lc && LevelController::instance.get() == lc)
            LevelController::instance.reset();
        return nullptr;
    }
    return level;
}

void GameController::lateUpdate() { recordBikeForReport(); }

// Prefers the name the level states for itself. Without a controller, or with an empty level_name,
// it answers cdm, which is empty until selectLevel has run.
std::string GameController::levelNameForEvents() const {
    if (LevelController* level = LevelController::instance.get(); level && !level->level_name.empty())
        return level->level_name;
    return cdm;
}

// Buttons and scenes reach members by these names, so renaming one also means changing the content
// that refers to it. A new button operation needs an entry here besides its declaration.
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
    OPERATION(OpenShop), OPERATION(SetTextFlip), OPERATION(btWatchReplay));

}  // namespace game
