#pragma once
// The shipped start scene on a fresh save store, headless: the persistent objects, the menus
// and, in front of them, the analytics and video services of the session tests (a recorder and
// a network whose fill and reward each test decides). Links are recorded, not opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/LinkOpener.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/GameSetup.h"
#include "game/config/RemoteConfig.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "tests/game/session/SessionFixture.h"

namespace game::test {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-menus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = engine::Preferences::open(dir_);
        ASSERT_TRUE(store_);
        Data::setStore(store_.get());  // tests write their saved state before the launch
        engine::AudioModule::useSilent(true);
        services = ServiceRecorder();
        EventController::clientFactory = [this] { return std::make_unique<RecordingAnalytics>(services); };
        AdsController::clientFactory = [this] { return std::make_unique<ScriptedVideoNetwork>(services); };
        RemoteConfig::clientFactory = [](engine::World& w) { return engine::makeDefaultRemoteConfigClient(w, {"", 0}); };
        engine::links::setOpener([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
        world_ = std::make_unique<engine::World>();
        world_->module<engine::UiModule>().setWindowSize(1920, 1080);
    }
    void TearDown() override {
        world_.reset();
        uninstallGame();
        EventController::clientFactory = {};
        AdsController::clientFactory = {};
        RemoteConfig::clientFactory = {};
        engine::links::setOpener({});
        engine::AudioModule::useSilent(false);
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // A launch: the services first (they survive scene loads), then the start scene.
    void launch(LaunchOptions options = {}) {
        ASSERT_TRUE(installGame(world(), store_.get(), options));
        engine::Object* services = world().createObject("Services");
        services->addComponent<EventController>();
        services->addComponent<AdsController>();
        world().loadSceneNow(0);
    }
    // Not the first launch: the menu shows behind the loading bar, which is then waited out.
    void launchToMenu() {
        Data::firstTimeInStart(true);
        launch();
        run(4.5f);
    }

    engine::World& world() { return *world_; }
    engine::UiModule& ui() { return world().module<engine::UiModule>(); }
    StartController& start() {
        EXPECT_TRUE(StartController::instance) << "not in the start scene";
        return *StartController::instance;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().frame(1.0f / 60.0f);
    }
    void run(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::Object* find(const std::string& name) {
        StartController* s = StartController::instance.get();
        engine::Object* canvas = s && s->canvasMainStart ? &s->canvasMainStart->object() : nullptr;
        return canvas ? canvas->findDeep(name) : nullptr;
    }
    bool shown(const std::string& name) {
        engine::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    // A scripted click, as the headless runner makes it (the shown object of that name).
    bool click(const std::string& name) {
        const bool done = ui().clickByName(name);
        frames(1);
        return done;
    }
    // A key pressed and let go, as the window sends it.
    void key(const std::string& name) {
        for (bool down : {true, false}) {
            engine::InputEvent e;
            e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
            e.key = name;
            ui().feed(e);
        }
        frames(1);
    }
    std::string text(const std::string& name) {
        engine::Object* o = find(name);
        auto* t = o ? o->getComponent<engine::UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Loads of the gameplay scene that the menu asked for (it loads at the end of the frame).
    bool playing() { return world().sceneName() == "Gameplay"; }
    // A video is ready: the next press shows it.
    void fillVideo() {
        ASSERT_TRUE(services.lastAd) << "no video was requested";
        services.lastAd->fill();
        frames(1);
    }
    void watchVideo() {
        ASSERT_TRUE(services.lastAd);
        services.lastAd->watchToTheEnd();
        frames(2);
    }

    ServiceRecorder services;
    std::vector<std::string> links;

private:
    std::string dir_;
    std::unique_ptr<engine::Preferences> store_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::test
