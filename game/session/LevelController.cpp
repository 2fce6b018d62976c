// The level start: star limits, the bike's spawn, the camera and the start events.
#include "game/session/LevelController.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "game/analytics/EventController.h"
#include "game/bike/newBikeController.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/SkinIndex.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelOrder.h"
#include "game/session/LevelRecords.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"

namespace game {

// Sets up a level when its scene starts and puts the player's bike into it. start runs in a fixed
// order: camera size, star limits and level name, then ActionAfterStart, which chooses between a
// fresh start and a respawn, calls createPlayer and logs the start. SeamlessData carries the
// checkpoint flag, spawn point and clock over from the previous load. Bike templates come from
// GameController, and the skin choice from the save. Missing pieces are logged or skipped rather
// than stopping the level.
engine::Ref<LevelController> LevelController::instance;

namespace {
constexpr int kFirstSkin = 0;

// The bike's own follow point is used when the registered bike is the object just spawned.
// Otherwise the camera follows the object itself, so it does not stay on some other bike.
engine::Object* followTargetOf(engine::Object& spawned) {
    newBikeController* bike = newBikeController::instance.get();
    if (bike && bike->vtFollow && &bike->object() == &spawned) return bike->vtFollow.get();
    return &spawned;
}

// The order matters: the range is checked before the list is indexed, with negative values ruled
// out before the cast to size_t, and the content is looked up last, for a reference that is set.
bool hasTemplate(const std::vector<engine::PrefabRef>& bikes, int skin) {
    return skin >= 0 && static_cast<size_t>(skin) < bikes.size() && bikes[static_cast<size_t>(skin)] &&
           engine::Content::exists(bikes[static_cast<size_t>(skin)].path());
}

// The stored limits as last read, by their text: every restart reads the same text again. Text
// that does not read is read (and logged) anew each time.
struct ReadLimits {
    std::string text;
    std::optional<listDataMap> limits;
};

const listDataMap* storedLimits() {
    static ReadLimits last;
    std::string text = Data::Config_map();
    if (!last.limits || text != last.text) {
        last.limits = readStoredRecord<listDataMap>(text, DataKeyname::config_map);
        last.text = std::move(text);
    }
    // Points into the static record, so it holds until a later call reads a changed text. Null
    // means the stored text could not be read.
    return last.limits ? &*last.limits : nullptr;
}
}  // namespace

void LevelController::awake() { instance = this; }

void LevelController::start() {
    // Must be read before ActionAfterStart, because createPlayer sets the camera back to sizeCam.
    if (cammeraAuto) sizeCam = cammeraAuto->orthoSize();
    loadData();
    ActionAfterStart();
    if (cammeraAuto) virtualCameraNoise = cammeraAuto->noise();
    if (MusicBackground* music = MusicBackground::instance.get()) music->MuteSoundFX(Data::muteSound());
}

// The level's name comes from the parent object, or from this object when it has no parent.
// Without readable limits or an entry for that name, timeStart1 to timeStart3 keep the values set
// in the scene.
void LevelController::loadData() {
    engine::Object* root = object().parent() ? object().parent() : &object();
    nameLV = levelNameOfRoot(root->name);
    const listDataMap* limits = storedLimits();
    if (!limits) return;
    if (const dataMap* entry = findLevelLimits(*limits, nameLV)) {
        timeStart1 = entry->timeStart1;
        timeStart2 = entry->timeStart2;
        timeStart3 = entry->timeStart3;
    }
}

void LevelController::ActionAfterStart() {
    SeamlessData* seamless = SeamlessData::instance.get();
    // A respawn leaves vtCreatePlayer and the clock as they are, so the bike returns to the stored
    // point and the time carries on. A fresh start overwrites the point and resets the clock.
    if (seamless && seamless->touchCheckPoint) {
        seamless->setTextTimeRevive();
        zoomStart = false;  // a respawn at a checkpoint never starts zoomed out
    } else if (seamless) {
        if (!vt)
            engine::log::error("level ", nameLV, ": LevelController field vt (the spawn marker) is not set; spawning at the level's origin");
        // Has to be set before createPlayer, which takes its position from here.
        seamless->vtCreatePlayer = (vt ? vt->transform() : object().transform()).position().xy();
        seamless->ResetTime();
        seamless->stopRunTime = false;
    }
    createPlayer();

    CanvasController* canvas = CanvasController::instance.get();
    if (canvas) ui::show(canvas->btPause);
    day = std::to_string(Data::day());
    session = std::to_string(Data::session());
    level_name = nameLV;
    EventController* events = EventController::instance.get();
    if (events) events->LogEvent3ParamValue("level_start", "level_name", "day", "session", level_name, day, session);
    // As with the first win, a key per level name makes first_level_start go out once per save,
    // while level_start is logged for respawns and restarts as well.
    const std::string firstStartKey = std::string(DataKeyname::firstStartLevel) + level_name;
    if (Data::getRawInt(firstStartKey, 0) == 0) {
        Data::setRawInt(firstStartKey, 1);
        if (events) events->LogEvent3ParamValue("first_level_start", "level_name", "day", "session", level_name, day, session);
    }
    if (cammeraAuto && newBikeController::instance) cammeraAuto->setTarget(newBikeController::instance->vtFollow.get());
    if (canvas) canvas->setPanelBG();
    if (zoomStart) zoomCam();
}

// A skin on trial goes before the chosen one: with "4" on trial and "2" chosen, the bike is 4;
// with kNoSkinOnTrial it is 2. Text that is no valid index is logged, cut to 40 characters, and
// gives the first skin.
int LevelController::chosenSkin() const {
    const std::string tried = Data::nameSkinTry();
    const std::string text = tried != kNoSkinOnTrial ? tried : Data::nameBike();
    if (auto skin = skinIndexFromText(text)) return *skin;
    engine::log::error("save store key '", tried != kNoSkinOnTrial ? DataKeyname::nameSkinTry : DataKeyname::nameSkinBike,
                   "': '", text.substr(0, 40), "' is not a skin index 0 to ", kSkinCount - 1, "; riding skin ", kFirstSkin);
    return kFirstSkin;
}

void LevelController::createPlayer() {
    isZoom = false;
    isNotZoom = true;
    // Drops any zoom left on the camera, so the new bike starts at the size read in start.
    if (cammeraAuto) cammeraAuto->setOrthoSize(sizeCam);

    GameController* game = GameController::instance.get();
    if (!game) {
        engine::log::error("level ", nameLV, ": no GameController in the scene; no bike to spawn");
        return;
    }
    listBike = game->listBike;
    int skin = chosenSkin();
    // A valid skin index can still lie past the end of the scene's list or point to missing
    // content. Skin 7 with a list of five falls back to skin 0; if that has no template either,
    // the level runs without a bike.
    if (!hasTemplate(listBike, skin)) {
        engine::log::error("GameController listBike: skin ", skin, " has no bike template",
                       static_cast<size_t>(skin) < listBike.size() ? " (" + listBike[static_cast<size_t>(skin)].path() + ")" : std::string(),
                       "; riding skin ", kFirstSkin);
        skin = kFirstSkin;
        if (!hasTemplate(listBike, skin)) {
            engine::log::error("GameController listBike: skin ", kFirstSkin, " has no bike template either; no bike to spawn");
            return;
        }
    }
    bike = listBike[static_cast<size_t>(skin)];

    SeamlessData* seamless = SeamlessData::instance.get();
    // With SeamlessData the point is the marker or the checkpoint, as ActionAfterStart left it.
    // Without it the marker is used directly, then this object's own position.
    const engine::Vec2 at = seamless ? seamless->vtCreatePlayer
                                 : (vt ? vt->transform().position().xy() : object().transform().position().xy());
    engine::Object* spawned = world().instantiate(bike, engine::Vec3{at.x, at.y, 0}, 0, nullptr);
    if (!spawned) return;  // the loader said why
    if (cammeraAuto) cammeraAuto->setTarget(followTargetOf(*spawned));
    spawned->setParent(&object(), true);
}


// Names that scene data relies on, so a rename here needs the same change in the scenes. The
// timeStart values set through it are the fallback that loadData leaves in place.
MOTOFLIP_COMPONENT(LevelController, FIELD(vt), FIELD(cammeraAuto), FIELD(setBG), FIELD(zoomStart), FIELD(timeStart1),
                   FIELD(timeStart2), FIELD(timeStart3), FIELD(nameLV), FIELD(level_name), FIELD(day), FIELD(session),
                   FIELD(sizeCam), FIELD(listBike), FIELD(bike), FIELD(isZoom), FIELD(isNotZoom), FIELD(sizeDefault),
                   FIELD(sizeAfter), FIELD(ShakeDuration), FIELD(ShakeElapsedTime), FIELD(virtualCameraNoise),
                   FIELD(timeShowFanelFinish1), FIELD(notTouch), FIELD(levelUnlockSkin), FIELD(listAdd),
                   OPERATION(loadData), OPERATION(ActionAfterStart), OPERATION(createPlayer), OPERATION(zoomCam),
                   OPERATION(unZoomCam), OPERATION(StopShake), OPERATION(waitFinish), OPERATION(DeslayFinish),
                   OPERATION(FinishedL), OPERATION(finishPlush), OPERATION(ActiveAfterInterLC),
                   OPERATION(CreateFlower), OPERATION(panelReviveTrue));

}  // namespace game
