#pragma once
// The text of every save-store key. The accessors of Data use these same texts; callers that
// reach a key directly (the first-start and first-win flags, the spin's quit date) name it here
// too, so each key is spelled once.

namespace game {

class DataKeyname {
public:
    // Progress and coins
    static constexpr const char* coin = "coin";
    static constexpr const char* keyLevelSelect = "levelSelect";
    static constexpr const char* levelUnLock = "levelUnlock";
    static constexpr const char* countCompleteLevel = "countCompleteLevel";
    static constexpr const char* countRevive = "countRevive";
    // Per-level prefixes, followed by the level number in decimal ("time7")
    static constexpr const char* timeL = "time";
    static constexpr const char* save_starL = "save_starL";
    static constexpr const char* firstPlayL = "firstPlayL";

    // Skins
    static constexpr const char* nameSkinBike = "nameBike";
    static constexpr const char* nameSkinTry = "nameSkinTry";
    static constexpr const char* listSkinUnlock = "listSkinUnlock";
    static constexpr const char* listBikeSpin = "listBikeSpin";

    // Settings and one-time flags
    static constexpr const char* muteMusic = "muteMusic";
    static constexpr const char* muteSound = "muteSound";
    static constexpr const char* showGhost = "showGhost";
    static constexpr const char* isRated = "isRated";
    static constexpr const char* firstTimePlay = "firstTimePlay";
    static constexpr const char* firstOpenSpin = "firstOS";
    static constexpr const char* secondsQuit = "secondsQuit";
    static constexpr const char* backToSelectLV = "backToSL";
    static constexpr const char* isRestarted = "isRestarted";

    // Launch and day counters
    static constexpr const char* session = "session";
    static constexpr const char* session_in_day = "session_in_day";
    static constexpr const char* day = "day";
    static constexpr const char* now = "now";
    static constexpr const char* theFirstDay = "theFirstDay";
    static constexpr const char* timeLoading = "timeLoading";

    // Rewarded-video counters
    static constexpr const char* countVideo = "countVideo";
    static constexpr const char* countTotalAds = "countTotalAds";

    // Copies of remotely configured values
    static constexpr const char* free_respawns = "free_respawns";
    static constexpr const char* time_bonus_flip = "time_bonus_flip";
    static constexpr const char* live_game_strem = "live_game_strem";
    static constexpr const char* time_auto_run_game = "time";  // the bare text; levels use "time<n>"
    static constexpr const char* map_load_oder = "map_load_oder";
    static constexpr const char* config_map = "config_map";
    static constexpr const char* coin_levelcomplete = "coin_levelcomplete";
    static constexpr const char* config_level_unlock_skin = "config_level_unlock_skin";
    static constexpr const char* config_spin = "config_spin";

    // Written directly through Data's raw accessors. The two flags are followed by the
    // level's name, not its number ("firstStartLevelA01").
    static constexpr const char* firstStartLevel = "firstStartLevel";
    static constexpr const char* firstWinLevel = "firstWinLevel";
    static constexpr const char* dateQuit = "dateQuit";
};

}  // namespace game
