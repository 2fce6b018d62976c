#pragma once
// One per level: on a direct child of the level object's root, whose name starts with the
// level's three-character name ("A07" or "A07 canyon"). Reads the level's star limits, spawns
// the chosen skin's bike at the spawn marker or the last checkpoint, points the level's camera
// at it, and runs the level's side of the finish and of a death.
//
// Content (level data, wired by id inside the level file):
//   vt              object        the spawn marker
//   cammeraAuto     FollowCamera  the level's follow camera
//   setBG           int           the interface background picture (CanvasController::listBG)
//   zoomStart       bool          start zoomed out
//   timeStart1..3   float         the 1-, 2- and 3-star limits in seconds (config_map may override)
//   timeShowFanelFinish1  float   seconds from the finish to the panel (2)
//   sizeDefault, sizeAfter, ShakeDuration   camera zoom sizes and shake switch
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class CameraNoise;
class FollowCamera;
}  // namespace engine

namespace game {

class LevelController : public engine::Component {
public:
    static engine::Ref<LevelController> instance;

    // ---- level start ----
    engine::Ref<engine::Object> vt;
    engine::Ref<engine::FollowCamera> cammeraAuto;
    int setBG = 0;
    bool zoomStart = false;
    float timeStart1 = 30, timeStart2 = 20, timeStart3 = 10;
    std::string nameLV;
    std::string level_name;
    std::string day, session;
    float sizeCam = 5;
    std::vector<engine::PrefabRef> listBike;
    engine::PrefabRef bike;
    bool isZoom = false, isNotZoom = false;

    // ---- camera zoom and shake ----
    float sizeDefault = 5, sizeAfter = 7;
    float ShakeDuration = 0.3f;
    float ShakeElapsedTime = 0;
    engine::Ref<engine::CameraNoise> virtualCameraNoise;
    engine::SequenceHandle z, uz;  // the running zoom-out and zoom-in

    // ---- finish ----
    float timeShowFanelFinish1 = 2;
    bool notTouch = false;
    std::string levelUnlockSkin;
    std::vector<int> listAdd;

    void awake() override;
    void start() override;

    void loadData();
    void ActionAfterStart();
    void createPlayer();

    // Camera.
    void zoomCam();
    void unZoomCam();
    void ShakeCam(float timeShake, float amplitude, float frequency);
    void StopShake();

    // Finish.
    void waitFinish();
    void DeslayFinish();
    void FinishedL();
    void finishPlush();
    void ActiveAfterInterLC();
    void CreateFlower();

    // Death.
    void panelReviveTrue();

private:
    engine::Sequence waitPanelRevive();
    int chosenSkin() const;
};

}  // namespace game
