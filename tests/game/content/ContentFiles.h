#pragma once
// Shared helpers of the content tests: the shipped files, a clean load, and a headless game.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiModule.h"
#include "game/GameSetup.h"
#include "game/save/Data.h"

namespace game::test {

// Resource paths ("Level/A01") of the JSON files under assets/<folder>, sorted.
inline std::vector<std::string> resourcesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = engine::Content::assetRoot();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), root).replace_extension().generic_string();
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

inline std::string assetFile(const std::string& resource) { return engine::Content::assetRoot() + "/" + resource + ".json"; }

// The shipped play order (level names), from the remote configuration the game serves offline.
inline std::vector<std::string> shippedOrder() {
    const nlohmann::json doc = readJson(assetFile("config/remote_config"));
    std::vector<std::string> order;
    if (!doc.is_object() || !doc.contains("map_load_oder") || !doc["map_load_oder"].is_string()) return order;
    const std::string text = doc["map_load_oder"].get<std::string>();
    size_t start = 0;
    for (size_t at; (at = text.find('_', start)) != std::string::npos; start = at + 1)
        order.push_back(text.substr(start, at - start));
    order.push_back(text.substr(start));
    return order;
}

inline std::string joinedOrder() {
    std::string s;
    for (const auto& name : shippedOrder()) s += (s.empty() ? "" : "_") + name;
    return s;
}

// The error lines of a capture.
inline std::vector<std::string> errors(const engine::log::Capture& capture) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines())
        if (line.rfind("error:", 0) == 0) out.push_back(line);
    return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The whole game, headless, on a fresh save store: scene 0 goes on to the gameplay scene.
class GameRun {
public:
    explicit GameRun(const std::string& levelOrder, int level, const std::string& levelFile = {}) {
        engine::AudioModule::useSilent();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("motoflip-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        store_ = engine::Preferences::open(dataDir_.string());
        world_ = std::make_unique<engine::World>();
        store_->setString("map_load_oder", levelOrder);
        store_->setInt("levelSelect", level);
        LaunchOptions options;
        options.levelFile = levelFile;
        options.pinnedPrefs = {"map_load_oder", "levelSelect"};  // the remote values leave these alone
        installGame(*world_, store_.get(), options);
        world_->loadSceneNow(0);
    }

    // Steps until the ride is on screen (the start scene waits for the remote values, in real
    // time); false if it never came.
    bool untilRide(double realSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            if (world_->sceneName() == "Gameplay" && world_->findWithTag("bike")) return true;
            world_->frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    ~GameRun() {
        world_.reset();
        Data::setStore(nullptr);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    engine::World& world() { return *world_; }
    engine::UiModule& ui() { return world_->module<engine::UiModule>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0f / 60.0f);
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Preferences> store_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::test
