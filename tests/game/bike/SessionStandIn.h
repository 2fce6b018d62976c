#pragma once
// The session's managers in a bike test's world, reached by the bike through their instances as
// in the game: a GameController that chooses no level, a LevelController that spawns no bike,
// the persistent SeamlessData, and (on request) MusicBackground on the silent mixer. Tests read
// what the bike did to them from their own state.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"

namespace engine {
class Preferences;
}

namespace game::test {

struct GameStandIn : GameController {
    void start() override {}  // no tuning, no level
};

struct LevelStandIn : LevelController {
    void start() override {}  // no spawn
};

class SessionStandIn {
public:
    explicit SessionStandIn(engine::World& world);
    ~SessionStandIn();

    // A save store of its own, for tests that read the stored switches.
    void useStore();

    // MusicBackground, for tests that listen (it draws from the game's random sequence).
    MusicBackground& addMusic();

    GameController& game() const { return *game_; }
    LevelController& level() const { return *level_; }
    SeamlessData& seamless() const { return *seamless_; }

    // Flip counts handed to the session (GameController::SetTextFlip), summed: the flip credit at
    // one second a flip.
    float flipsHanded() const { return game_->timeBonus; }
    // Which zoom the level was asked for since clearZoom: "zoomCam", "unZoomCam" or "".
    std::string zoomAsked() const;
    void clearZoom();
    void setZoom(bool zoom, bool notZoom);

private:
    engine::World& world_;
    engine::Ref<GameController> game_;
    engine::Ref<LevelController> level_;
    engine::Ref<SeamlessData> seamless_;
    std::string storeDir_;
    std::unique_ptr<engine::Preferences> store_;
};

}  // namespace game::test
