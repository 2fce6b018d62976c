// Stored values as a damaged or edited store may hold them: the input writes ints, floats and
// strings of any kind under the game's keys, then the game reads every property and does what
// a session does with them (pays coins, counts a finish, unlocks, raises the launch counters,
// changes skins). Counters and the balance stay in their range; nothing overflows; every read-
// modify-write lands; the store reopens intact.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/Preferences.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinOperations.h"
#include "game/session/FinishRules.h"

namespace {

using game::DataKeyname;

// The upper six bits of an operation byte pick the entry, so at most 64 entries can be reached.
// Inserting or reordering keys changes which key an existing input writes.
const char* const kKeys[] = {
    DataKeyname::coin, DataKeyname::keyLevelSelect, DataKeyname::levelUnLock, DataKeyname::countCompleteLevel,
    DataKeyname::countRevive, "time1", "save_starL1", "firstPlayL1", DataKeyname::nameSkinBike,
    DataKeyname::nameSkinTry, DataKeyname::listSkinUnlock, DataKeyname::listBikeSpin, DataKeyname::muteMusic,
    DataKeyname::muteSound, DataKeyname::isRated, DataKeyname::firstTimePlay, DataKeyname::firstOpenSpin,
    DataKeyname::secondsQuit, DataKeyname::backToSelectLV, DataKeyname::isRestarted, DataKeyname::session,
    DataKeyname::session_in_day, DataKeyname::day, DataKeyname::now, DataKeyname::theFirstDay,
    DataKeyname::timeLoading, DataKeyname::countVideo, DataKeyname::countTotalAds, DataKeyname::free_respawns,
    DataKeyname::time_bonus_flip, DataKeyname::live_game_strem, DataKeyname::time_auto_run_game,
    DataKeyname::map_load_oder, DataKeyname::config_map, DataKeyname::coin_levelcomplete,
    DataKeyname::config_level_unlock_skin, DataKeyname::config_spin, "firstStartLevelA01", "firstWinLevelA01",
    DataKeyname::dateQuit, "remoteConfigCopied"};

// A cursor over the input. Reading past the end is not an error: byte() then gives 0, so an input
// cut off anywhere still runs.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    template <class T>
    T value() {
        // Zeroed first, because fewer than sizeof(T) bytes may be left. With two bytes left, a
        // four-byte int takes those two and keeps zeros in the rest. The copy also avoids reading
        // T from an unaligned address.
        T v{};
        const size_t n = std::min(sizeof(T), size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
    std::string text() {
        const size_t n = std::min<size_t>(byte(), size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

// What a session does with the stored values.
void play() {
    using namespace game;
    for (int level : {Data::levelSelected(), Data::levelUnlock(), 1}) {
        (void)Data::GetTimeLLevel(level);
        (void)Data::GetFirstPlayLevel(level);
        if (Data::GetSaveStarLevel(level) < 3) Data::SetSaveStarLevel(level, 3);
    }
    // The sum is formed before the setter sees it, so the value the getter returns must leave room
    // for another million, whatever the store holds.
    Data::countCoin(Data::countCoin() + 1'000'000);
    Data::countCoin(Data::countCoin() - 1'000'000);
    Data::countCompleteLevel(Data::countCompleteLevel() + 1);
    Data::countRevive(Data::countRevive() + 1);
    Data::session(Data::session() + 1);
    Data::session_in_day(Data::session_in_day() + 1);
    Data::day(Data::day() + 1);
    Data::countVideo(Data::countVideo() + 1);
    Data::countTotalAds(Data::countTotalAds() + 1);
    const int unlock = Data::levelUnlock();
    // The third argument is the number of levels; one more than the unlocked level means there is
    // still a next level to open.
    Data::levelUnlock(levelUnlockAfterFinish(unlock, unlock, unlock + 1));
    // Reads the stored value again rather than `unlock`, so the skip builds on what the finish
    // just wrote.
    Data::levelUnlock(levelUnlockAfterSkip(Data::levelUnlock(), Data::levelUnlock()));
    (void)finishMilestone(Data::countCompleteLevel());
    (void)Data::nameBike();
    (void)Data::Free_respawns();
    (void)Data::Time_bonus_flip();
    (void)Data::Live_game_strem();
    (void)Data::muteMusic();
    (void)Data::secondsQuitSpin();
    (void)Data::timeLoading();
    // The input may have stored a trial of its own, so one is ended before skin 3 is tried, and
    // again after that skin is chosen.
    skins::endTrialOnFinish();
    skins::trySkin(3);
    skins::getSkinForVideo(4);
    skins::unlockSkin(7);
    skins::chooseOwnedSkin(0);
    skins::chooseTrialSkin(3);
    skins::endTrialOnFinish();
    // Checked after all the changes above, so a bad stored value and a bad sum are both caught.
    // The unlocked level has only a lower bound here.
    for (int n : {Data::countCoin(), Data::countCompleteLevel(), Data::countRevive(), Data::session(),
                  Data::session_in_day(), Data::day(), Data::countVideo(), Data::countTotalAds()})
        if (n < 0 || n > Data::kMaxCount) std::abort();
    if (Data::levelUnlock() < 1 || ListDataBike::load().bike.size() != static_cast<size_t>(kSkinCount)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Emptied for each input, so that a failure depends on that input alone. It is a pointer
    // because reopening the store below may yield another object.
    engine::Preferences* store = &fuzz::store(true);
    Reader in{data, size};
    while (in.more()) {
        const uint8_t op = in.byte();
        const char* key = kKeys[(op >> 2) % std::size(kKeys)];
        // The low two bits pick the action, the rest the key. Byte 5 is action 1 on entry 1, a
        // float under keyLevelSelect; byte 166 is action 2 on 41, which wraps round the 41 entries
        // to coin. Types are mixed with keys on purpose. Action 3 ignores the key.
        switch (op & 3) {
            case 0: store->setInt(key, in.value<int>()); break;
            case 1: store->setFloat(key, in.value<float>()); break;
            case 2: store->setString(key, in.text()); break;
            default:
                play();
                store = &fuzz::store(false);  // closed and opened again
                break;
        }
    }
    // Plays once more, so that writes after the last play are used too, and an empty input still
    // runs a session on an empty store.
    play();
    return 0;
}
