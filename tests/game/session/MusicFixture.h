#pragma once
// A world with a start scene that holds MusicBackground (its five players as named children), an
// empty gameplay scene, a save store, the silent mixer, and short clips under every name the
// component uses, so that the play history shows which player played what.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/session/MusicBackground.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game::test {

inline const std::vector<std::string>& musicClipNames() {
    static const std::vector<std::string> names = {
        "Music/BG_intro1",   "Music/BG_intro2",   "Music/BGingame_1",     "Music/BGingame_2",  "Music/BGingame_3",
        "Music/BGingame_4",  "Music/BGingame_5",  "Music/BGingame_6",     "Sounds/clickSound", "Sounds/tnt",
        "Sounds/explosionBike", "Sounds/dieSound1", "Sounds/dieSound2",   "Sounds/finished",   "Sounds/BG_bike_gas",
        "Sounds/hoo1",       "Sounds/hoo2",       "Sounds/hoo3",          "Sounds/hoo4",       "Sounds/hoo5",
        "Sounds/checkPoint", "Sounds/woods",      "Sounds/coin"};
    return names;
}

inline const std::vector<std::string>& playerNames() {
    static const std::vector<std::string> names = {"musicSound", "otherSound", "bikeSound", "bikeSoundPlus",
                                                   "finishSound"};
    return names;
}

class MusicTest : public SaveStoreTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        SaveStoreTest::SetUp();
        engine::AudioModule::useSilent(true);
        previousRoot_ = engine::Content::assetRoot();
        engine::Content::setAssetRoot(assets_.path());
        // 40 s at 1 kHz: every clip is still sounding when a test looks.
        for (const std::string& name : musicClipNames())
            assets_.write(name + ".wav", engine::test::makeWav({1000, 1, 8, 1000 * 40}));
    }
    void TearDown() override {
        world_.reset();
        engine::Content::setAssetRoot(previousRoot_);
        engine::AudioModule::useSilent(false);
        SaveStoreTest::TearDown();
    }

    // Scene 0 "Start" holds the music object, scene 1 "Gameplay" nothing.
    void launch(uint64_t seed = 1) {
        world_.reset();  // its music object would count as the one instance
        engine::WorldSettings settings;
        settings.seed = seed;
        world_ = std::make_unique<engine::World>(settings);
        world_->registerScene(0, "Start", [](engine::World& w) {
            engine::Object* root = w.createObject("MusicBackground");
            for (const std::string& name : playerNames())
                w.createObject(name, root)->addComponent<engine::AudioSource>()->playOnAwake = false;
            root->addComponent<MusicBackground>();
        });
        world_->registerScene(1, "Gameplay");
        world_->loadSceneNow(0);
        frame();
    }
    void load(int scene) {
        world_->loadScene(scene);
        frame();
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) world_->frame(kFrame);
    }
    void advance(float seconds) { frame(int(seconds / kFrame + 0.5f)); }

    MusicBackground& music() { return *MusicBackground::instance; }
    engine::AudioSource& player(const std::string& name) {
        return *music().object().find(name)->getComponent<engine::AudioSource>();
    }
    engine::AudioModule& audio() { return world_->module<engine::AudioModule>(); }
    const std::vector<engine::PlayRecord>& plays() { return audio().history(); }

    engine::test::AssetDir assets_;
    std::string previousRoot_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::test
