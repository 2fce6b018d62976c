/*
 * Puts the session's managers into a test world and reads back what the bike did to them. The
 * constructor clears the run statistics and creates the managers; a save store and music are added
 * on request. Zoom requests are read from the level's two sequence handles, which clearZoom must
 * reset between checks.
 */
#include "SessionStandIn.h"

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/storage/Preferences.h"
#include "game/bike/BikeRunStats.h"
#include "game/save/Data.h"
#include "engine/core/Registry.h"

namespace game::test {

MOTOFLIP_TEST_COMPONENT(GameStandIn);
MOTOFLIP_TEST_COMPONENT(LevelStandIn);

SessionStandIn::SessionStandIn(engine::World& world) : world_(world) {
    resetBikeRunStats();
    seamless_ = world.createObject("SeamlessData")->addComponent<SeamlessData>();
    GameController* game = world.createObject("GameController")->addComponent<GameStandIn>();
    // At one second a flip, timeBonus equals the number of flips, which is what flipsHanded
    // returns.
    game->timeFlip = 1;
    game_ = game;
    level_ = world.createObject("Level")->addComponent<LevelStandIn>();
}

SessionStandIn::~SessionStandIn() {
    if (!store_) return;
    // Data was given a raw pointer to the store, so it is detached before the store is destroyed.
    // The folder goes last, and the error code keeps a failed removal from throwing out of the
    // destructor.
    Data::setStore(nullptr);
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(storeDir_, ec);
}

void SessionStandIn::useStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "moto-bike-XXXXXX").string();
    // mkdtemp writes the real folder name over the X's in the string. If it fails, there is no
    // store and the destructor has nothing to undo.
    if (!mkdtemp(pattern.data())) return;
    storeDir_ = pattern;
    store_ = engine::Preferences::open(storeDir_);
    Data::setStore(store_.get());
}

MusicBackground& SessionStandIn::addMusic() {
    engine::Object* root = world_.createObject("MusicBackground");
    for (const char* name : {"musicSound", "otherSound", "bikeSound", "bikeSoundPlus", "finishSound"})
        world_.createObject(name, root)->addComponent<engine::AudioSource>()->playOnAwake = false;
    // Added last, when the child sources it works with already exist.
    return *root->addComponent<MusicBackground>();
}

std::string SessionStandIn::zoomAsked() const {
    if (level_->z) return "zoomCam";
    if (level_->uz) return "unZoomCam";
    return "";
}

void SessionStandIn::clearZoom() {
    // Stopped before the handles are emptied, since afterwards nothing here could name the running
    // sequences.
    level_->stopSequence(level_->z);
    level_->stopSequence(level_->uz);
    level_->z = {};
    level_->uz = {};
}

void SessionStandIn::setZoom(bool zoom, bool notZoom) {
    level_->isZoom = zoom;
    level_->isNotZoom = notZoom;
}

}  // namespace game::test
