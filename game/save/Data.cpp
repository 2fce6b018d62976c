/*
 * Gives the game typed access to one key/value store, reached through a pointer that setStore()
 * swaps. Without a store, reads return their defaults and writes are dropped. The plain properties
 * are generated by macros that pick a read and write helper by kind; counts and the unlocked level
 * are also held within a range. Times, stars and first-play marks are kept per level, under keys
 * built from a prefix and the level number.
 */
#include "game/save/Data.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/save/DataKeyname.h"

namespace game {
namespace {

// Not owned here: whoever set it must replace it or pass null before the store is destroyed, since
// every accessor goes through this pointer.
engine::Preferences* gStore = nullptr;
bool gReportedMissingStore = false;  // one error per detached spell, not one per write

// Asked by writes only; a read without a store returns its default and logs nothing.
bool haveStoreFor(std::string_view key) {
    if (gStore) return true;
    if (!gReportedMissingStore) {
        gReportedMissingStore = true;
        engine::log::error("save store: no preferences store is set; writing key '", key,
                       "' (and any later write until one is set) is dropped");
    }
    return false;
}

int readInt(std::string_view key, int def) { return gStore ? gStore->getInt(key, def) : def; }
float readFloat(std::string_view key, float def) {
    return gStore ? gStore->getFloat(key, def) : def;
}
std::string readString(std::string_view key, std::string_view def) {
    return gStore ? gStore->getString(key, std::string(def)) : std::string(def);
}
bool readBool(std::string_view key, bool def) {
    // The default travels as 0 or 1: for an unset key with default true, getInt is given 1 and the
    // result is true.
    if (!gStore) return def;
    return gStore->getInt(key, def ? 1 : 0) == 1;  // 2, -1 or a value of another kind is false
}

// The && stops before gStore is used when it is null, and the caller gets false.
bool writeInt(std::string_view key, int value) { return haveStoreFor(key) && gStore->setInt(key, value); }
bool writeFloat(std::string_view key, float value) {
    return haveStoreFor(key) && gStore->setFloat(key, value);
}
bool writeString(std::string_view key, std::string_view value) {
    return haveStoreFor(key) && gStore->setString(key, value);
}
bool writeBool(std::string_view key, bool value) { return writeInt(key, value ? 1 : 0); }

// A value outside lowest..highest becomes the nearest end, with one error per key and process
// (a per-frame reader logs once).
int clamped(std::string_view key, int value, int lowest, int highest, const char* what) {
    if (value >= lowest && value <= highest) return value;
    // The key is joined with the wording, so a bad stored value ("holds") and a bad value passed
    // in ("was given") are each reported once for the same key.
    static std::set<std::string, std::less<>> reported;
    const int nearest = value < lowest ? lowest : highest;
    if (reported.emplace(std::string(key) + what).second)
        engine::log::error("save store: key '", key, "' ", what, " ", value, ", outside ", lowest, " to ",
                           highest, "; ", nearest, " is used");
    return nearest;
}

// Corrects only what the caller sees: a stored -5 reads as 0 but stays -5 in the store until the
// next write.
int readCount(std::string_view key, int def) {
    return clamped(key, readInt(key, def), 0, Data::kMaxCount, "holds");
}
// Here the corrected value is what gets stored.
bool writeCount(std::string_view key, int value) {
    return writeInt(key, clamped(key, value, 0, Data::kMaxCount, "was given"));
}

// The order's level count, and the one level past it that a skip from the last level opens.
int highestUnlockable() {
    // Read afresh on each call, so the limit follows a new order as soon as it is copied into the
    // store. Text without a separator sets no limit of its own.
    const std::string order = Data::Map_load_oder();
    // "_" is the placeholder before the first copy of the remote values, not an order.
    if (order == "_" || order.find('_') == std::string::npos) return Data::kMaxLevelNumber;
    // Names are separated by "_", so "a_b_c" has two separators and three names, and the highest
    // level that can be unlocked is 4.
    const int names = static_cast<int>(std::count(order.begin(), order.end(), '_')) + 1;
    return std::min(names + 1, Data::kMaxLevelNumber);
}

// Level numbers start at 1, so "time" alone stays the auto-run value and never a level's.
bool levelKey(const char* prefix, int level, std::string& key) {
    // On false the key is left untouched, so callers must test the result before they use it.
    if (level < 1) {
        engine::log::error("save store: per-level key '", prefix, "' asked for level ", level,
                       "; expected a level number from 1");
        return false;
    }
    // Prefix "time" and level 12 give "time12".
    key = std::string(prefix) + std::to_string(level);
    return true;
}

}  // namespace

void Data::setStore(engine::Preferences* store) {
    gStore = store;
    // Rearms the error, so that each later spell without a store is reported once again.
    gReportedMissingStore = false;
}

// Null while no store is set; callers have to test it.
engine::Preferences* Data::store() { return gStore; }

// One getter and one setter per property, bound to a key constant, a kind and a default.
#define MOTO_DATA_PROPERTY(Type, ParamType, member, constant, kind, def)                  \
    Type Data::member() { return read##kind(DataKeyname::constant, def); }               \
    void Data::member(ParamType value) { write##kind(DataKeyname::constant, value); }

// The kind is pasted onto read and write, so Int selects readInt and writeInt; a new kind needs
// both functions. The generated setters discard the write's result.
#define MOTO_DATA_INT(member, constant, def) \
    MOTO_DATA_PROPERTY(int, int, member, constant, Int, def)
#define MOTO_DATA_FLOAT(member, constant, def) \
    MOTO_DATA_PROPERTY(float, float, member, constant, Float, def)
// Stored as an int, 1 or 0, so the same key read through getRawInt() gives that number.
#define MOTO_DATA_BOOL(member, constant, def) \
    MOTO_DATA_PROPERTY(bool, bool, member, constant, Bool, def)
// The setter takes a view, while the getter returns a string of its own that stays valid after the
// store changes.
#define MOTO_DATA_STRING(member, constant, def) \
    MOTO_DATA_PROPERTY(std::string, std::string_view, member, constant, String, def)
// An int to its callers like the Int kind, but kept within 0 to kMaxCount on both read and write.
#define MOTO_DATA_COUNT(member, constant, def) \
    MOTO_DATA_PROPERTY(int, int, member, constant, Count, def)

// Progress and coins
MOTO_DATA_COUNT(countCoin, coin, 0)
MOTO_DATA_INT(levelSelected, keyLevelSelect, 1)
MOTO_DATA_COUNT(countCompleteLevel, countCompleteLevel, 0)
MOTO_DATA_COUNT(countRevive, countRevive, 0)

int Data::levelUnlock() {
    // The limit depends on the current order, so the result can change without a write: with three
    // names a stored 9 reads as 4, and once the order has ten names it reads as 9.
    return clamped(DataKeyname::levelUnLock, readInt(DataKeyname::levelUnLock, 1), 1, highestUnlockable(), "holds");
}
void Data::levelUnlock(int value) {
    // Limited by kMaxLevelNumber alone, not by the order, so progress is not cut down in the store
    // while a shorter order is in use.
    writeInt(DataKeyname::levelUnLock, clamped(DataKeyname::levelUnLock, value, 1, kMaxLevelNumber, "was given"));
}

// Skins
MOTO_DATA_STRING(nameBike, nameSkinBike, "0")
MOTO_DATA_STRING(nameSkinTry, nameSkinTry, "_")
MOTO_DATA_STRING(listSkinUnlock, listSkinUnlock, "")
MOTO_DATA_STRING(listSkinSpin, listBikeSpin, "")

// Settings and one-time flags
MOTO_DATA_BOOL(muteMusic, muteMusic, false)
MOTO_DATA_BOOL(muteSound, muteSound, false)
MOTO_DATA_BOOL(showGhost, showGhost, true)
MOTO_DATA_BOOL(isRated, isRated, false)
MOTO_DATA_BOOL(firstTimeInStart, firstTimePlay, false)
MOTO_DATA_BOOL(firstOpenSpin, firstOpenSpin, false)
MOTO_DATA_INT(secondsQuitSpin, secondsQuit, 43200)
MOTO_DATA_INT(backToSelectLv, backToSelectLV, 0)
MOTO_DATA_BOOL(isRestarted, isRestarted, false)

// Launch and day counters
MOTO_DATA_COUNT(session, session, 0)
MOTO_DATA_COUNT(session_in_day, session_in_day, 0)
MOTO_DATA_COUNT(day, day, 0)
MOTO_DATA_STRING(now, now, " ")
MOTO_DATA_BOOL(theFirstDay, theFirstDay, false)
MOTO_DATA_FLOAT(timeLoading, timeLoading, 0.0f)

// Rewarded-video counters
MOTO_DATA_COUNT(countVideo, countVideo, 0)
MOTO_DATA_COUNT(countTotalAds, countTotalAds, 0)

// Copies of remotely configured values; "_" is not JSON, so readers fall back until the
// first copy arrives.
MOTO_DATA_INT(Free_respawns, free_respawns, 0)
MOTO_DATA_FLOAT(Time_bonus_flip, time_bonus_flip, 0.2f)
MOTO_DATA_BOOL(Live_game_strem, live_game_strem, false)
MOTO_DATA_INT(Time_auto_run_game, time_auto_run_game, 3)
MOTO_DATA_STRING(Map_load_oder, map_load_oder, "_")
MOTO_DATA_STRING(Config_map, config_map, "_")
MOTO_DATA_STRING(Coin_levelcomplete, coin_levelcomplete, "_")
MOTO_DATA_STRING(Config_level_unlock_skin, config_level_unlock_skin, "_")
MOTO_DATA_STRING(Config_spin, config_spin, "_")

#undef MOTO_DATA_COUNT
#undef MOTO_DATA_STRING
#undef MOTO_DATA_BOOL
#undef MOTO_DATA_FLOAT
#undef MOTO_DATA_INT
#undef MOTO_DATA_PROPERTY

float Data::GetTimeLLevel(int level) {
    std::string key;
    // A level below 1 gives 0, the same answer as a level with no stored time.
    return levelKey(DataKeyname::timeL, level, key) ? readFloat(key, 0.0f) : 0.0f;
}
void Data::SetTimeLLevel(int level, float value) {
    std::string key;
    // For a level below 1 nothing is written; levelKey() has logged it.
    if (levelKey(DataKeyname::timeL, level, key)) writeFloat(key, value);
}

int Data::GetSaveStarLevel(int level) {
    std::string key;
    return levelKey(DataKeyname::save_starL, level, key) ? readInt(key, 0) : 0;
}
void Data::SetSaveStarLevel(int level, int star) {
    std::string key;
    // Stored as given: unlike the counts, stars have no range check here or in the getter.
    if (levelKey(DataKeyname::save_starL, level, key)) writeInt(key, star);
}

int Data::GetFirstPlayLevel(int level) {
    std::string key;
    return levelKey(DataKeyname::firstPlayL, level, key) ? readInt(key, 0) : 0;
}
void Data::SetFirstPlayLevel(int level, int value) {
    std::string key;
    if (levelKey(DataKeyname::firstPlayL, level, key)) writeInt(key, value);
}

// Raw access skips the range checks of the properties. A count written this way is stored
// unchanged and corrected only when its own getter reads it.
int Data::getRawInt(std::string_view key, int def) { return readInt(key, def); }
bool Data::setRawInt(std::string_view key, int value) { return writeInt(key, value); }
std::string Data::getRawString(std::string_view key, std::string_view def) {
    return readString(key, def);
}
// Unlike the property setters, the raw ones return the result, which is false when no store is
// set.
bool Data::setRawString(std::string_view key, std::string_view value) {
    return writeString(key, value);
}

}  // namespace game
