#pragma once
// The game's window on the preferences store. Each property is a pair of static overloads of
// one name: Data::countCoin() reads, Data::countCoin(5) writes. Nothing is cached: every read
// asks the store and every write goes to it at once, so a value written by one component is
// seen by the next reader in the same frame and after a scene load.
//
// Booleans are stored as the integers 1 and 0; only an exact 1 reads as true.
// Counters and the coin balance stay within 0..kMaxCount: a write beyond saturates there, and a
// stored value outside (a damaged or edited store) reads as the nearest end, both with an error
// in the log. Sums of a counter and one bounded amount therefore never overflow an int.
// levelUnlock reads within 1..(levels of the stored level order + 1, the one a skip may open).
//
// The app opens the store and hands it over with setStore. Without a store the getters answer
// their defaults and writes are dropped (with one error in the log), so tools and tests that
// never open a store still run.
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace game {

class Data {
public:
    static constexpr int kMaxCount = 999'999'999;
    // Upper end of levelUnlock while the store holds no usable level order.
    static constexpr int kMaxLevelNumber = 9999;

    // Not owned; must outlive its use. nullptr detaches.
    static void setStore(engine::Preferences* store);
    static engine::Preferences* store();

    // ---- progress and coins ----
    static int countCoin();
    static void countCoin(int value);
    static int levelSelected();
    static void levelSelected(int value);
    static int levelUnlock();
    static void levelUnlock(int value);
    static int countCompleteLevel();
    static void countCompleteLevel(int value);
    static int countRevive();
    static void countRevive(int value);

    // Per-level values under the prefix followed by the level number ("time7"). Levels count
    // from 1; a lower number is refused with an error (reads answer 0, writes are dropped).
    static float GetTimeLLevel(int level);
    static void SetTimeLLevel(int level, float value);
    static int GetSaveStarLevel(int level);
    static void SetSaveStarLevel(int level, int star);
    static int GetFirstPlayLevel(int level);
    static void SetFirstPlayLevel(int level, int value);

    // ---- skins ----
    static std::string nameBike();
    static void nameBike(std::string_view value);
    static std::string nameSkinTry();
    static void nameSkinTry(std::string_view value);
    static std::string listSkinUnlock();
    static void listSkinUnlock(std::string_view value);
    static std::string listSkinSpin();
    static void listSkinSpin(std::string_view value);

    // ---- settings and one-time flags ----
    static bool muteMusic();
    static void muteMusic(bool value);
    static bool muteSound();
    static void muteSound(bool value);
    // The ghost of the level's best run rides along (on unless switched off).
    static bool showGhost();
    static void showGhost(bool value);
    static bool isRated();
    static void isRated(bool value);
    static bool firstTimeInStart();
    static void firstTimeInStart(bool value);
    static bool firstOpenSpin();
    static void firstOpenSpin(bool value);
    static int secondsQuitSpin();
    static void secondsQuitSpin(int value);
    static int backToSelectLv();
    static void backToSelectLv(int value);
    static bool isRestarted();
    static void isRestarted(bool value);

    // ---- launch and day counters ----
    static int session();
    static void session(int value);
    static int session_in_day();
    static void session_in_day(int value);
    static int day();
    static void day(int value);
    static std::string now();
    static void now(std::string_view value);
    static bool theFirstDay();
    static void theFirstDay(bool value);
    static float timeLoading();
    static void timeLoading(float value);

    // ---- rewarded-video counters ----
    static int countVideo();
    static void countVideo(int value);
    static int countTotalAds();
    static void countTotalAds(int value);

    // ---- copies of remotely configured values ----
    static int Free_respawns();
    static void Free_respawns(int value);
    static float Time_bonus_flip();
    static void Time_bonus_flip(float value);
    static bool Live_game_strem();
    static void Live_game_strem(bool value);
    static int Time_auto_run_game();
    static void Time_auto_run_game(int value);
    static std::string Map_load_oder();
    static void Map_load_oder(std::string_view value);
    static std::string Config_map();
    static void Config_map(std::string_view value);
    static std::string Coin_levelcomplete();
    static void Coin_levelcomplete(std::string_view value);
    static std::string Config_level_unlock_skin();
    static void Config_level_unlock_skin(std::string_view value);
    static std::string Config_spin();
    static void Config_spin(std::string_view value);

    // ---- keys without a property ----
    // For the few keys that callers build themselves (DataKeyname::firstStartLevel + level
    // name, firstWinLevel + name, dateQuit). The setters answer whether the store took the
    // value; a missing store or a failed write is in the log.
    static int getRawInt(std::string_view key, int def);
    static bool setRawInt(std::string_view key, int value);
    static std::string getRawString(std::string_view key, std::string_view def);
    static bool setRawString(std::string_view key, std::string_view value);
};

}  // namespace game
