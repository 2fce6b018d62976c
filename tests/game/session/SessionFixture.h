/*
 * Wires the session's objects to fake services that report to one in-memory recorder, so a test
 * can drive frames, decide how a video ends and then read what was logged, requested or shown.
 * SetUp puts the store, asset root, silent audio and client factories in place before the world is
 * created. A test then writes its level files and calls buildScene, which loads scene 1;
 * buildGameplay runs on that load and on each later load of the scene. Those loads replace the
 * scene pointers, while the recorder belongs to the fixture and keeps its contents. TearDown ends
 * the world before it withdraws what SetUp installed.
 */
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

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/RewardedVideoClient.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/menus/PopupNewSkinInGame.h"
#include "game/menus/PopupTrySkin.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/MusicBackground.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/game/session/MusicFixture.h"

namespace game::test {

// Every launch in these tests happens on this date.
inline constexpr const char* kFixtureDate = "05-03-2024";

// The session's outside services: the events as the analytics client receives them, and a video
// network whose fill, reward and close each test decides.
struct ServiceRecorder {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();  // {"name", "parameters"}
    std::vector<std::string> requests;  // the position of each video request, in order
    std::vector<std::string> shows;     // "position,rewardType" of each video shown

    class Ad;
    // Replaced on each request, so the video helpers act on the latest ad; null until the first
    // request.
    std::shared_ptr<Ad> lastAd;

    // Takes the call written out as text and compares the whole of it: a request stored as "x" is
    // counted by "RequestRewarded(x)", a show stored as "x,y" by "showVideo(x,y)". Text in another
    // form gives 0.
    int count(const std::string& what) const {
        int n = 0;
        for (auto& r : requests) n += what == engine::concat("RequestRewarded(", r, ")");
        for (auto& s : shows) n += what == engine::concat("showVideo(", s, ")");
        return n;
    }
    int eventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : events) n += e["name"] == name;
        return n;
    }
    // Null when the event was never logged. The pointer leads into the events array, so the next
    // logged event may invalidate it; read it before running more frames.
    const nlohmann::ordered_json* lastEvent(const std::string& name) const {
        const nlohmann::ordered_json* found = nullptr;
        for (auto& e : events)
            if (e["name"] == name) found = &e;
        return found;
    }
};

// A rewarded ad that loads only when the test fills it, and is watched or closed on request.
class ServiceRecorder::Ad : public engine::RewardedAd {
public:
    explicit Ad(ServiceRecorder& recorder) : recorder_(recorder) {}
    void setHandlers(engine::RewardedAdHandlers handlers) override { handlers_ = std::move(handlers); }
    // Does nothing on purpose: the ad stays unloaded until the test calls fill() or reports a
    // failure with failToLoad().
    void load() override {}
    bool isLoaded() const override { return loaded_; }
    // Position and reward type are read from the live controller at the moment of showing, or
    // noted as "?" without one. Only the opening handler fires here; reward and close wait for
    // watchToTheEnd or closeEarly.
    void show() override {
        const AdsController* ads = AdsController::instance.get();
        recorder_.shows.push_back(ads ? ads->position_VD + "," + ads->rewardType_VD : "?");
        if (handlers_.opening) handlers_.opening();
    }
    std::string mediationAdapterClassName() const override { return "TestAdapter"; }

    void fill() {
        // Set before the handler is called, so a handler that asks isLoaded() already gets true.
        loaded_ = true;
        if (handlers_.loaded) handlers_.loaded();
    }
    // The reward is reported before the close, so the close handler runs with the reward already
    // announced. closeEarly sends the close alone, which is the difference a test relies on.
    void watchToTheEnd() {
        if (handlers_.userEarnedReward) handlers_.userEarnedReward();
        if (handlers_.closed) handlers_.closed();
    }
    void closeEarly() {
        if (handlers_.closed) handlers_.closed();
    }
    void failToLoad() {
        if (handlers_.failedToLoad) handlers_.failedToLoad("no fill");
    }
    void pay(const engine::AdValue& value) {
        if (handlers_.paid) handlers_.paid(value);
    }

private:
    ServiceRecorder& recorder_;
    engine::RewardedAdHandlers handlers_;
    bool loaded_ = false;
};

// Appends during the call itself, so the order of the recorder's events is the order in which they
// were logged.
class RecordingAnalytics : public engine::AnalyticsClient {
public:
    explicit RecordingAnalytics(ServiceRecorder& recorder) : recorder_(recorder) {}
    // Goes through the other overload, so an event without parameters still gets an empty
    // "parameters" object and can be read like the rest.
    void logEvent(const std::string& name) override { logEvent(name, {}); }
    void logEvent(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters) override {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        // The visit stores whichever alternative the parameter holds, so a number stays a JSON
        // number instead of turning into text. A name given twice keeps its last value.
        for (auto& entry : parameters) std::visit([&](const auto& v) { p[entry.name] = v; }, entry.value);
        recorder_.events.push_back({{"name", name}, {"parameters", p}});
    }

private:
    ServiceRecorder& recorder_;
};

class ScriptedVideoNetwork : public engine::RewardedVideoClient {
public:
    explicit ScriptedVideoNetwork(ServiceRecorder& recorder) : recorder_(recorder) {}
    // Completes inside the call, so whatever waits for initialization goes on without an extra
    // frame or dispatch.
    void initialize(std::function<void()> done) override {
        if (done) done();
    }
    // The id passed in is ignored; requests are told apart by the controller's position at this
    // moment. The recorder shares ownership of the ad, so a test can still fire its handlers after
    // the requester has let go of it.
    std::shared_ptr<engine::RewardedAd> createRewardedAd(const std::string&) override {
        const AdsController* ads = AdsController::instance.get();
        recorder_.requests.push_back(ads ? ads->position_VD : "?");
        recorder_.lastAd = std::make_shared<ServiceRecorder::Ad>(recorder_);
        return recorder_.lastAd;
    }

private:
    ServiceRecorder& recorder_;
};

// What a test may vary in a generated level; the other fields keep these defaults. The time limits
// fall from 30 to 10. The default rootName also serves writeLevel as the sign that no name was
// chosen.
struct LevelSpec {
    std::string rootName = "A01";
    engine::Vec2 spawn{3, 4};
    float timeStart1 = 30, timeStart2 = 20, timeStart3 = 10;
    bool zoomStart = false;
    int setBG = 0;
    float cameraSize = 6;
};

// Installs process-wide hooks (store, asset root, client factories, date), so two of these
// fixtures cannot be alive at once in one process.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        // mkdtemp overwrites the six X's in this buffer with a unique suffix, so the string has to
        // be writable and holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-session-XXXXXX").string();
        // A failure returns from SetUp with dir_ still empty, and TearDown runs even so; that is
        // why it tests dir_ before deleting the folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        prefs_ = engine::Preferences::open(dir_ + "/data");
        ASSERT_TRUE(prefs_);
        Data::setStore(prefs_.get());
        // Kept so that TearDown can put the root back, since the setting outlives this fixture.
        previousAssets_ = engine::Content::assetRoot();
        engine::Content::setAssetRoot(dir_ + "/assets");
        engine::AudioModule::useSilent(true);
        // Each clip name gets a real file under the asset root, as clips are looked up there like
        // other assets.
        for (const std::string& name : musicClipNames())
            writeFile("assets/" + name + ".wav", engine::test::makeWav({1000, 1, 8, 1000 * 40}));
        services = ServiceRecorder();
        // A factory may be called more than once; each client it builds writes to the same
        // recorder, so the record stays in one place.
        EventController::clientFactory = [this] { return std::make_unique<RecordingAnalytics>(services); };
        AdsController::clientFactory = [this] { return std::make_unique<ScriptedVideoNetwork>(services); };
        SeamlessData::today = [] { return std::string(kFixtureDate); };
        world_ = std::make_unique<engine::World>();
        // Three files, Bike/Skin0 to Bike/Skin2, to match the three entries that buildGameplay
        // puts in listBike. Change both counts together.
        writeBikes(3);
    }
    void TearDown() override {
        // The world goes first, while the store, the factories and the asset folder still exist
        // for objects that reach for them as they are destroyed.
        world_.reset();
        EventController::clientFactory = {};
        AdsController::clientFactory = {};
        SeamlessData::today = {};
        engine::AudioModule::useSilent(false);
        // Data holds a plain pointer, so it is cleared before prefs_ frees the store it points to.
        Data::setStore(nullptr);
        prefs_.reset();
        engine::Content::setAssetRoot(previousAssets_);
        // With an error code remove_all reports a failed deletion instead of throwing, so leftover
        // files do not fail the test.
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::World& world() { return *world_; }

    void writeFile(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Takes the path without root or extension, as the resource is named in code: "Level/A02"
    // becomes assets/Level/A02.json.
    void writeAsset(const std::string& resourcePath, const nlohmann::json& content) {
        const std::filesystem::path path = std::filesystem::path(dir_) / "assets" / (resourcePath + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content.dump(1);
    }
    nlohmann::json levelJson(const LevelSpec& spec) {
        // "vt" and "cammeraAuto" refer to the two sibling objects by their "id" values, "spawn"
        // and "cam". Renaming an id here means changing the reference too.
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
        // A spec left at the default name takes the file's name, so writeLevel("A02") gives a root
        // called "A02". A spec with another name keeps it, which lets file and root differ.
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
        // The lasting objects come before the scene load, so the gameplay objects find them when
        // they wake.
        engine::Object* record = world().createObject("SeamlessData");
        seamless = record->addComponent<SeamlessData>();
        engine::Object* musicRoot = world().createObject("MusicBackground");
        // The players are created under the music root before MusicBackground is added, so the
        // component has its children from the start. They do not play on awake, which keeps
        // unasked plays out of the history.
        for (const std::string& name : playerNames())
            world().createObject(name, musicRoot)->addComponent<engine::AudioSource>()->playOnAwake = false;
        music = musicRoot->addComponent<MusicBackground>();
        events = world().createObject("EventController")->addComponent<EventController>();
        ads = world().createObject("AdsController")->addComponent<AdsController>();
        // Each builder raises loads_, the counter by which sceneAfterFrame notices a load.
        world().registerScene(0, "Start", [this](engine::World&) { ++loads_; });
        world().registerScene(1, "Gameplay", [this](engine::World&) { buildGameplay(); });
        world().loadSceneNow(1);
        // Built a second time, the new managers are copies that removed themselves: the ones
        // kept from the first time are the live ones.
        if (SeamlessData::instance) seamless = SeamlessData::instance.get();
        if (MusicBackground::instance) music = MusicBackground::instance.get();
        if (EventController::instance) events = EventController::instance.get();
        if (AdsController::instance) ads = AdsController::instance.get();
    }
    // Runs frames until the scene load asked for in them has happened.
    int sceneAfterFrame() {
        // Compares load counts instead of scene indices, so reloading scene 1 from scene 1 is
        // noticed as well. The result is -1 when the frame brought no load.
        const uint64_t before = loads_;
        frames(1);
        return loads_ != before ? world().sceneIndex() : -1;
    }

    // Overwrites mainCamera, canvasObject, canvas and game each time, so a test should read them
    // from the fixture after a load and not keep its own copies.
    void buildGameplay() {
        ++loads_;
        engine::Object* camera = world().createObject("Main Camera");
        mainCamera = camera->addComponent<engine::Camera>();
        mainCamera->main = true;

        // Has to be set before the first panel() or text() call, since both use it as the default
        // parent.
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
        // Active itself but inside the hidden PanelRevive, so shown() reports false until the
        // panel opens. The video button next to it is off as well and needs both switched on.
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
        // Read on every load, so a test sets the flag before buildScene; otherwise both popup
        // references stay empty.
        if (withOfferPopups) {
            canvas->popupNewSkin = panel("popupNewSkin", false);
            canvas->popupNewSkin->addComponent<PopupNewSkinInGame>();
            canvas->popupTrySkin = panel("popupTrySkin", false);
            canvas->popupTrySkin->addComponent<PopupTrySkin>();
        }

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
        // The popup and positionT start at the same anchored point, (0, 900), so the popup begins
        // where that marker lies.
        popup->getComponent<engine::UiRect>()->anchoredPosition = {0, 900};
        game->popupError = popup->getComponent<engine::UiRect>();
        engine::Object* rest = panel("positionT");
        rest->getComponent<engine::UiRect>()->anchoredPosition = {0, 900};
        game->positionT = rest->getComponent<engine::UiRect>();
        game->canvasMain = canvasObject->getComponent<engine::Canvas>();
        // Activated last: whatever the controller reads when it wakes must be assigned above this
        // line.
        controller->setActive(true);
    }

    // Without a parent the panel goes under the current canvas. The active flag is the panel's
    // own, so a hidden parent still hides it.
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

    // The default step is 0.02 s. run() divides by the step and adds a half before truncating, so
    // one second gives 50 frames even if the float quotient lands just under 50.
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
    // Asks for the state in the hierarchy, so an active object under an inactive parent counts as
    // hidden, and so does an empty reference.
    static bool shown(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }

    // The video network fills the ad it was last asked for.
    void videoReady() {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the test body
        // carries on.
        ASSERT_TRUE(services.lastAd);
        services.lastAd->fill();
        dispatch();
    }
    // The player watches the shown video to the end; the reward arrives on the main thread.
    void watchVideo() {
        ASSERT_TRUE(services.lastAd);
        services.lastAd->watchToTheEnd();
        dispatch();  // the ad's events
        dispatch();  // the reward they queued
    }
    void closeVideoEarly() {
        ASSERT_TRUE(services.lastAd);
        services.lastAd->closeEarly();
        dispatch();
    }
    // Drains the main-thread queue without running a frame, so callbacks arrive while no game time
    // passes.
    void dispatch() { world().module<engine::MainThreadDispatcher>().drain(); }

    // How often a clip was played, heard or not.
    int played(const std::string& clip) const {
        int n = 0;
        for (const engine::PlayRecord& p : audio().history()) n += p.clip == clip;
        return n;
    }
    // The clips played since `from` (an index into the history), with " (muted)" where unheard.
    std::vector<std::string> playsSince(size_t from) const {
        std::vector<std::string> out;
        const auto& h = audio().history();
        for (size_t i = from; i < h.size(); ++i) out.push_back(std::string(h[i].clip) + (h[i].muted ? " (muted)" : ""));
        return out;
    }
    // Take this before an action and hand it to playsSince afterwards to get only the clips that
    // action played.
    size_t playCount() const { return audio().history().size(); }
    engine::AudioModule& audio() const { return world_->module<engine::AudioModule>(); }
    // Nothing is checked on the way: buildScene must have run, and the name must be one of the
    // players it created.
    engine::AudioSource& player(const std::string& name) const {
        return *music->object().find(name)->getComponent<engine::AudioSource>();
    }

    ServiceRecorder services;
    bool withOfferPopups = false;  // the gameplay scene holds the two skin-offer popups
    // These are plain pointers, null until buildScene; the world holds the objects, so none may be
    // used after TearDown resets it.
    MusicBackground* music = nullptr;
    EventController* events = nullptr;
    AdsController* ads = nullptr;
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
    // Declared after the store, so member destruction also ends the world before the preferences.
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::test
