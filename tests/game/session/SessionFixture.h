#pragma once
// A small gameplay scene built in code: a fresh save store, level and bike files in a
// temporary asset folder, the persistent record, the interface objects the session drives,
// and a recorder in place of sound, camera, videos, analytics and offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionPorts.h"

namespace game::test {

// Every call the session makes to the outside, in order, as "name" or "name(arg)".
class RecordingPorts : public SessionPorts {
public:
    std::vector<std::string> calls;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();  // {"name", "parameters"}
    bool videoReady = false;
    // The last video asked for: call its callbacks to play the reward or the close.
    std::function<void()> lastReward;
    std::function<void(bool)> lastClosed;

    void playbtClickSound() override { calls.push_back("click"); }
    void MuteMusic(bool mute) override { calls.push_back(mute ? "MuteMusic(true)" : "MuteMusic(false)"); }
    void MuteSoundFX(bool mute) override { calls.push_back(mute ? "MuteSoundFX(true)" : "MuteSoundFX(false)"); }
    void setSoundStart() override { calls.push_back("setSoundStart"); }
    void setBG_ingame() override { calls.push_back("setBG_ingame"); }
    void playBG_bikeGas() override { calls.push_back("playBG_bikeGas"); }
    void playFinishSound() override { calls.push_back("playFinishSound"); }
    void PlaySoundCoin() override { calls.push_back("PlaySoundCoin"); }
    void PlaySoundCheckPoint() override { calls.push_back("PlaySoundCheckPoint"); }
    void playSoundDie() override { calls.push_back("playSoundDie"); }
    void zoomCam(LevelController&) override { calls.push_back("zoomCam"); }
    void unZoomCam(LevelController&) override { calls.push_back("unZoomCam"); }
    void ShakeCam(LevelController&, float, float, float) override { calls.push_back("ShakeCam"); }
    void StopShake(LevelController&) override { calls.push_back("StopShake"); }
    bool videoIsLoaded() override { return videoReady; }
    void showVideo(std::function<void()> onRewarded, std::function<void(bool)> onClosed, const std::string& position,
                   const std::string& rewardType) override {
        calls.push_back(engine::concat("showVideo(", position, ",", rewardType, ")"));
        lastReward = std::move(onRewarded);
        lastClosed = std::move(onClosed);
    }
    void RequestRewarded(const std::string& position) override { calls.push_back(engine::concat("RequestRewarded(", position, ")")); }
    void logEvent(const std::string& name, const nlohmann::ordered_json& parameters) override {
        events.push_back({{"name", name}, {"parameters", parameters}});
    }
    void saveDataConfigIfMissing() override {}
    bool showNewSkin(int skin) override {
        calls.push_back(engine::concat("showNewSkin(", skin, ")"));
        return offersShow;
    }
    bool showTrySkin() override {
        calls.push_back("showTrySkin");
        return offersShow;
    }
    bool offersShow = false;

    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
    int eventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : events) n += e["name"] == name;
        return n;
    }
    const nlohmann::ordered_json* lastEvent(const std::string& name) const {
        const nlohmann::ordered_json* found = nullptr;
        for (auto& e : events)
            if (e["name"] == name) found = &e;
        return found;
    }
};

struct LevelSpec {
    std::string rootName = "A01";
    engine::Vec2 spawn{3, 4};
    float timeStart1 = 30, timeStart2 = 20, timeStart3 = 10;
    bool zoomStart = false;
    int setBG = 0;
    float cameraSize = 6;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        prefs_ = engine::Preferences::open(dir_ + "/data");
        ASSERT_TRUE(prefs_);
        Data::setStore(prefs_.get());
        previousAssets_ = engine::Content::assetRoot();
        engine::Content::setAssetRoot(dir_ + "/assets");
        ports = RecordingPorts();
        setSessionPorts(&ports);
        world_ = std::make_unique<engine::World>();
        writeBikes(3);
    }
    void TearDown() override {
        world_.reset();
        setSessionPorts(nullptr);
        Data::setStore(nullptr);
        prefs_.reset();
        engine::Content::setAssetRoot(previousAssets_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::World& world() { return *world_; }

    void writeAsset(const std::string& resourcePath, const nlohmann::json& content) {
        const std::filesystem::path path = std::filesystem::path(dir_) / "assets" / (resourcePath + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content.dump(1);
    }
    nlohmann::json levelJson(const LevelSpec& spec) {
        return {{"name", spec.rootName},
                {"children",
                 {{{"name", "Level"},
                   {"components",
                    {{{"type", "LevelController"}, {"vt", "spawn"}, {"cammeraAuto", "cam"},
                      {"timeStart1", spec.timeStart1}, {"timeStart2", spec.timeStart2},
                      {"timeStart3", spec.timeStart3}, {"zoomStart", spec.zoomStart}, {"setBG", spec.setBG}}}}},
                  {{"id", "spawn"}, {"name", "Spawn"}, {"position", {spec.spawn.x, spec.spawn.y}}},
                  {{"id", "cam"},
                   {"name", "FollowCam"},
                   {"components", {{{"type", "FollowCamera"}, {"orthoSize", spec.cameraSize}}}}}}}};
    }
    // assets/Level/<file>.json
    void writeLevel(const std::string& file, LevelSpec spec = {}) {
        if (spec.rootName == "A01" && file != "A01") spec.rootName = file;
        writeAsset(engine::concat("Level/", file), levelJson(spec));
    }
    // Plain bike stand-ins "Bike/Skin0" ...: the spawned object's name tells the skin.
    void writeBikes(int count) {
        for (int i = 0; i < count; ++i) writeAsset(engine::concat("Bike/Skin", i), {{"name", engine::concat("Skin", i)}});
    }

    // The persistent record, then the gameplay scene as scene 1 (rebuilt by every load of it);
    // scene 0 stands for the start scene and builds nothing.
    void buildScene() {
        engine::Object* record = world().createObject("SeamlessData");
        seamless = record->addComponent<SeamlessData>();
        world().registerScene(0, "Start", [this](engine::World&) { ++loads_; });
        world().registerScene(1, "Gameplay", [this](engine::World&) { buildGameplay(); });
        world().loadSceneNow(1);
    }
    // Runs frames until the scene load asked for in them has happened.
    int sceneAfterFrame() {
        const uint64_t before = loads_;
        frames(1);
        return loads_ != before ? world().sceneIndex() : -1;
    }

    void buildGameplay() {
        ++loads_;
        engine::Object* camera = world().createObject("Main Camera");
        mainCamera = camera->addComponent<engine::Camera>();
        mainCamera->main = true;

        canvasObject = world().createObject("Canvas");
        canvasObject->addComponent<engine::Canvas>();
        canvas = canvasObject->addComponent<CanvasController>();
        canvas->ListBtControll = panel("ListBtControll");
        canvas->btPause = panel("btPause", false);
        canvas->btRestart = panel("btRestart");
        canvas->PanelPause = panel("PanelPause", false);
        canvas->btTichmusic = panel("btTichmusic", false);
        canvas->btTichSound = panel("btTichSound", false);
        canvas->PanelRevive = panel("PanelRevive", false);
        canvas->btRevive = panel("btRevive", true, canvas->PanelRevive.get());
        canvas->btWatchVideoToRevive = panel("btWatchVideoToRevive", false, canvas->PanelRevive.get());
        canvas->PanelFinished = panel("PanelFinished", false);
        canvas->textLevelFinish = text("textLevelFinish");
        canvas->start1 = panel("start1", false);
        canvas->start2 = panel("start2", false);
        canvas->start3 = panel("start3", false);
        canvas->textYourTime = text("textYourTime");
        canvas->textBestTime = text("textBestTime");
        canvas->popupEarnCoin = panel("popupEarnCoin", false);
        canvas->textLevel = text("textLevel");
        canvas->textLevelNB = text("textLevelNB");
        engine::Object* bg = panel("panelBG");
        canvas->panelBG = bg->addComponent<engine::UiImage>();
        canvas->listBG = {"Backgrounds/bg0", "Backgrounds/bg1"};

        engine::Object* controller = world().createObject("GameController");
        // Wired before awake, as the loader does: added to an inactive object, then activated.
        controller->setActive(false);
        game = controller->addComponent<GameController>();
        game->cam = mainCamera;
        game->textTimeNB = text("textTimeNB");
        for (int i = 0; i < 3; ++i) game->listBike.push_back(engine::PrefabRef{engine::concat("Bike/Skin", i)});
        game->textTimeStart1 = text("textTimeStart1");
        game->textTimeStart2 = text("textTimeStart2");
        game->textTimeStart3 = text("textTimeStart3");
        game->newBest = panel("newBest", false);
        game->textCoinLC = text("textCoinLC");
        game->textCoinBTBonusLC = text("textCoinBTBonusLC");
        game->textBtEarnCoin = text("textBtEarnCoin");
        game->textCoinNomal = text("textCoinNomal");
        engine::Object* bonus = panel("btBonusCoinLC");
        bonus->addComponent<engine::UiButton>();
        game->btBonusCoinLC = bonus;
        game->btNextLC = panel("btNextLC")->addComponent<engine::UiButton>();
        engine::Object* popup = panel("popupError");
        popup->getComponent<engine::UiRect>()->anchoredPosition = {0, 900};
        game->popupError = popup->getComponent<engine::UiRect>();
        engine::Object* rest = panel("positionT");
        rest->getComponent<engine::UiRect>()->anchoredPosition = {0, 900};
        game->positionT = rest->getComponent<engine::UiRect>();
        game->canvasMain = canvasObject->getComponent<engine::Canvas>();
        controller->setActive(true);
    }

    engine::Object* panel(const std::string& name, bool shown = true, engine::Object* parent = nullptr) {
        engine::Object* o = world().createObject(name, parent ? parent : canvasObject);
        o->addComponent<engine::UiRect>();
        o->setActive(shown);
        return o;
    }
    engine::UiText* text(const std::string& name) {
        engine::Object* o = world().createObject(name, canvasObject);
        o->addComponent<engine::UiRect>();
        return o->addComponent<engine::UiText>();
    }

    void frames(int n, float dt = 1.0f / 50.0f) {
        for (int i = 0; i < n; ++i) world().frame(dt);
    }
    // Frames until `seconds` of real time have passed.
    void run(float seconds, float dt = 1.0f / 50.0f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // The spawned bike stand-in (a direct child of the level controller's object), if any.
    engine::Object* spawnedBike() {
        LevelController* level = LevelController::instance.get();
        if (!level) return nullptr;
        for (engine::Object* child : level->object().children())
            if (child->name.rfind("Skin", 0) == 0) return child;
        return nullptr;
    }
    static std::string textOf(const engine::Ref<engine::UiText>& t) { return t ? t->text : std::string("<none>"); }
    static bool shown(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }

    RecordingPorts ports;
    SeamlessData* seamless = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Object* canvasObject = nullptr;
    CanvasController* canvas = nullptr;
    GameController* game = nullptr;

private:
    uint64_t loads_ = 0;
    std::string dir_;
    std::string previousAssets_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::test
