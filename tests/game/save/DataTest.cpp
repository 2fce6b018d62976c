// The save store: every property's key text, kind and default, read straight from the store
// each time; booleans as 1 and 0; the per-level keys; "time" beside "time1"; no store at all.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

using test::SaveStoreTest;

// One struct for each kind of value, holding the default and pointers to the getter and setter.
// The different types let std::visit choose the matching check for a row.
struct IntAccess { int def; int (*get)(); void (*set)(int); };
struct FloatAccess { float def; float (*get)(); void (*set)(float); };
struct BoolAccess { bool def; bool (*get)(); void (*set)(bool); };
// The setter takes a view and the getter returns a string of its own, so what a getter returned
// stays valid when the store changes later.
struct StringAccess { const char* def; std::string (*get)(); void (*set)(std::string_view); };

struct PropertyRow {
    const char* member;
    // Kept apart from key, so that a changed constant shows up as a mismatch instead of silently
    // moving a property to a new key.
    const char* constant;  // the DataKeyname constant's text
    const char* key;       // the key text the design fixes
    // Also fixes the kind under which the value must be stored. Booleans have a type of their own
    // here although the store holds them as ints.
    std::variant<IntAccess, FloatAccess, BoolAccess, StringAccess> access;
};

// Getter and setter share one name in Data, so each lambda picks its overload by calling it with
// or without an argument. The lambdas capture nothing and therefore convert to the function
// pointers of Access, which also settles the type of auto v.
#define ROW(Access, member, constant, key, def)                                               \
    PropertyRow {                                                                             \
        #member, DataKeyname::constant, key,                                                  \
            Access { def, [] { return Data::member(); }, [](auto v) { Data::member(v); } }    \
    }

// A property is covered only if it has a row here, as nothing compares the table with Data. Member
// and key differ in places: firstTimeInStart is stored as "firstTimePlay" and firstOpenSpin as
// "firstOS". Saved games depend on the key column, so a renamed member must keep its key.
const std::vector<PropertyRow> kProperties = {
    // progress and coins
    ROW(IntAccess, countCoin, coin, "coin", 0),
    ROW(IntAccess, levelSelected, keyLevelSelect, "levelSelect", 1),
    ROW(IntAccess, levelUnlock, levelUnLock, "levelUnlock", 1),
    ROW(IntAccess, countCompleteLevel, countCompleteLevel, "countCompleteLevel", 0),
    ROW(IntAccess, countRevive, countRevive, "countRevive", 0),
    // skins
    ROW(StringAccess, nameBike, nameSkinBike, "nameBike", "0"),
    ROW(StringAccess, nameSkinTry, nameSkinTry, "nameSkinTry", "_"),
    ROW(StringAccess, listSkinUnlock, listSkinUnlock, "listSkinUnlock", ""),
    ROW(StringAccess, listSkinSpin, listBikeSpin, "listBikeSpin", ""),
    // settings and one-time flags
    ROW(BoolAccess, muteMusic, muteMusic, "muteMusic", false),
    ROW(BoolAccess, muteSound, muteSound, "muteSound", false),
    ROW(BoolAccess, isRated, isRated, "isRated", false),
    ROW(BoolAccess, firstTimeInStart, firstTimePlay, "firstTimePlay", false),
    ROW(BoolAccess, firstOpenSpin, firstOpenSpin, "firstOS", false),
    ROW(IntAccess, secondsQuitSpin, secondsQuit, "secondsQuit", 43200),
    ROW(IntAccess, backToSelectLv, backToSelectLV, "backToSL", 0),
    ROW(BoolAccess, isRestarted, isRestarted, "isRestarted", false),
    // launch and day counters
    ROW(IntAccess, session, session, "session", 0),
    ROW(IntAccess, session_in_day, session_in_day, "session_in_day", 0),
    ROW(IntAccess, day, day, "day", 0),
    ROW(StringAccess, now, now, "now", " "),
    ROW(BoolAccess, theFirstDay, theFirstDay, "theFirstDay", false),
    ROW(FloatAccess, timeLoading, timeLoading, "timeLoading", 0.0f),
    // rewarded-video counters
    ROW(IntAccess, countVideo, countVideo, "countVideo", 0),
    ROW(IntAccess, countTotalAds, countTotalAds, "countTotalAds", 0),
    // copies of remotely configured values
    ROW(IntAccess, Free_respawns, free_respawns, "free_respawns", 0),
    ROW(FloatAccess, Time_bonus_flip, time_bonus_flip, "time_bonus_flip", 0.2f),
    ROW(BoolAccess, Live_game_strem, live_game_strem, "live_game_strem", false),
    ROW(IntAccess, Time_auto_run_game, time_auto_run_game, "time", 3),
    ROW(StringAccess, Map_load_oder, map_load_oder, "map_load_oder", "_"),
    ROW(StringAccess, Config_map, config_map, "config_map", "_"),
    ROW(StringAccess, Coin_levelcomplete, coin_levelcomplete, "coin_levelcomplete", "_"),
    ROW(StringAccess, Config_level_unlock_skin, config_level_unlock_skin, "config_level_unlock_skin", "_"),
    ROW(StringAccess, Config_spin, config_spin, "config_spin", "_"),
};
#undef ROW

// For each kind: the default on a fresh store, a write through the setter landing under the
// key with the right kind, and a value put straight into the store seen by the next read.
struct CheckRow {
    // The same store that Data reads from, so the checks can go round Data and look at it or
    // change it directly.
    engine::Preferences& store;
    const char* key;

    // The order matters: the default can be seen only while the key is still unwritten. For
    // secondsQuitSpin the values are 43200, then 43207 through the setter, then 43211 put into the
    // store.
    void operator()(const IntAccess& a) const {
        EXPECT_EQ(a.get(), a.def);
        a.set(a.def + 7);
        // The fallback is a value no row writes, so a key that was not written, or was written as
        // another kind, cannot pass for the right one.
        EXPECT_EQ(store.getInt(key, -99999), a.def + 7);
        EXPECT_EQ(a.get(), a.def + 7);
        // Changes the store without going through Data. A getter that kept a copy of the last
        // value would still answer def + 7 on the next line.
        store.setInt(key, a.def + 11);
        EXPECT_EQ(a.get(), a.def + 11);
    }
    // The same steps as for ints. Time_bonus_flip goes from 0.2 to 1.7 through the setter and to
    // 2.45 through the store. EXPECT_FLOAT_EQ allows for the rounding of such sums.
    void operator()(const FloatAccess& a) const {
        EXPECT_FLOAT_EQ(a.get(), a.def);
        a.set(a.def + 1.5f);
        EXPECT_FLOAT_EQ(store.getFloat(key, -99999.0f), a.def + 1.5f);
        EXPECT_FLOAT_EQ(a.get(), a.def + 1.5f);
        store.setFloat(key, a.def + 2.25f);
        EXPECT_FLOAT_EQ(a.get(), a.def + 2.25f);
    }
    // There are only two values, so the setter writes the opposite of the default and the store
    // then goes back to the default. For a default of false the store holds 1 and then 0.
    void operator()(const BoolAccess& a) const {
        EXPECT_EQ(a.get(), a.def);
        a.set(!a.def);
        EXPECT_EQ(store.getInt(key, -99999), a.def ? 0 : 1);
        EXPECT_EQ(a.get(), !a.def);
        store.setInt(key, a.def ? 1 : 0);
        EXPECT_EQ(a.get(), a.def);
    }
    void operator()(const StringAccess& a) const {
        EXPECT_EQ(a.get(), a.def);
        // The key is part of the text, so a property that wrote under another property's key would
        // leave a value that is easy to trace.
        const std::string written = std::string("written:") + key;
        a.set(written);
        EXPECT_EQ(store.getString(key, "(missing)"), written);
        EXPECT_EQ(a.get(), written);
        store.setString(key, "direct");
        EXPECT_EQ(a.get(), "direct");
    }
};

// What CheckRow left under each key.
struct LastValue {
    void operator()(const IntAccess& a) const { EXPECT_EQ(a.get(), a.def + 11); }
    void operator()(const FloatAccess& a) const { EXPECT_FLOAT_EQ(a.get(), a.def + 2.25f); }
    // The last step for booleans put the default back, so that is the value to expect here.
    void operator()(const BoolAccess& a) const { EXPECT_EQ(a.get(), a.def); }
    void operator()(const StringAccess& a) const { EXPECT_EQ(a.get(), "direct"); }
};

TEST_F(SaveStoreTest, EveryPropertyHasItsKeyKindAndDefault) {
    for (const PropertyRow& row : kProperties) {
        SCOPED_TRACE(row.member);
        // Compares the characters and not the pointers, so the constant and the literal may live
        // at different addresses.
        EXPECT_STREQ(row.constant, row.key);
        // All rows work on one store that is not cleared in between. The second loop depends on
        // this, because it reads what each row left behind.
        std::visit(CheckRow{store(), row.key}, row.access);
    }
    // Every row still reads what was last put under its key, so no later row wrote over an
    // earlier one (a shared key of another kind would not show in the defaults above).
    for (const PropertyRow& row : kProperties) {
        SCOPED_TRACE(row.member);
        std::visit(LastValue{}, row.access);
    }
}

TEST_F(SaveStoreTest, ReadingNeverWrites) {
    // Calls every getter once and ignores the answers. Only the traces they might leave in the
    // store matter.
    for (const PropertyRow& row : kProperties)
        std::visit([](const auto& a) { (void)a.get(); }, row.access);
    (void)Data::GetTimeLLevel(1);
    (void)Data::GetSaveStarLevel(1);
    (void)Data::GetFirstPlayLevel(1);
    // A getter that stored its default on the first read would show up here as an existing key.
    for (const PropertyRow& row : kProperties) EXPECT_FALSE(store().hasKey(row.key)) << row.key;
    EXPECT_FALSE(store().hasKey("time1"));
}

TEST_F(SaveStoreTest, BooleansAreTrueOnlyForAStoredOne) {
    // put writes the value in the kind the case is about, and reads is what the getter must
    // answer. Only the int 1 counts as true: not another nonzero int, nor a 1 stored as a float or
    // a string.
    struct Stored { const char* what; void (*put)(engine::Preferences&, const char*); bool reads; };
    const Stored cases[] = {
        {"int 1", [](engine::Preferences& s, const char* k) { s.setInt(k, 1); }, true},
        {"int 0", [](engine::Preferences& s, const char* k) { s.setInt(k, 0); }, false},
        {"int 2", [](engine::Preferences& s, const char* k) { s.setInt(k, 2); }, false},
        {"int -1", [](engine::Preferences& s, const char* k) { s.setInt(k, -1); }, false},
        {"float 1.0", [](engine::Preferences& s, const char* k) { s.setFloat(k, 1.0f); }, false},
        {"string \"1\"", [](engine::Preferences& s, const char* k) { s.setString(k, "1"); }, false},
    };
    for (const PropertyRow& row : kProperties) {
        // get_if gives null for a row of another kind, so only the boolean properties are tested.
        const auto* flag = std::get_if<BoolAccess>(&row.access);
        if (!flag) continue;
        SCOPED_TRACE(row.member);
        for (const Stored& c : cases) {
            // Each case replaces the one before it under the same key, even when the kind changes
            // from int to float to string.
            c.put(store(), row.key);
            EXPECT_EQ(flag->get(), c.reads) << c.what;
        }
        // At this point the key holds a string, and the setter must turn it into an int again.
        flag->set(true);
        EXPECT_EQ(store().getInt(row.key, -1), 1);
        flag->set(false);
        EXPECT_EQ(store().getInt(row.key, -1), 0);
    }
}

TEST_F(SaveStoreTest, PerLevelKeysFollowThePrefixWithTheLevelNumber) {
    Data::SetTimeLLevel(7, 25.87f);
    Data::SetSaveStarLevel(7, 2);
    Data::SetFirstPlayLevel(7, 1);
    // The key is the prefix with the number added directly, without padding or separator: "time"
    // and 7 give "time7".
    EXPECT_FLOAT_EQ(store().getFloat("time7", -1.0f), 25.87f);
    EXPECT_EQ(store().getInt("save_starL7", -1), 2);
    EXPECT_EQ(store().getInt("firstPlayL7", -1), 1);
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(7), 25.87f);
    EXPECT_EQ(Data::GetSaveStarLevel(7), 2);
    EXPECT_EQ(Data::GetFirstPlayLevel(7), 1);

    // Level 1 and level 10 do not meet in "time1" / "time10"; a level never played reads 0.
    Data::SetTimeLLevel(1, 11.0f);
    // "time1" is the beginning of "time10", so a lookup that matched only the start of a key would
    // mix up the two levels.
    Data::SetTimeLLevel(10, 100.0f);
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(1), 11.0f);
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(10), 100.0f);
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(8), 0.0f);
    EXPECT_EQ(Data::GetSaveStarLevel(8), 0);
    EXPECT_EQ(Data::GetFirstPlayLevel(8), 0);

    // The setter stores what it is handed; keeping the best is the caller's rule.
    Data::SetSaveStarLevel(7, 1);
    // One star has replaced the two stored above, although it is the worse result.
    EXPECT_EQ(Data::GetSaveStarLevel(7), 1);
}

TEST_F(SaveStoreTest, LevelNumbersBelowOneAreRefused) {
    for (int level : {0, -1}) {
        SCOPED_TRACE(level);
        // A new capture for each level, so the message has to appear for 0 and again for -1.
        engine::log::Capture log;
        Data::SetTimeLLevel(level, 5.0f);
        Data::SetSaveStarLevel(level, 3);
        Data::SetFirstPlayLevel(level, 1);
        // The getters answer 0 for a refused level, the same as for a level that was not played,
        // so callers need no special case.
        EXPECT_FLOAT_EQ(Data::GetTimeLLevel(level), 0.0f);
        EXPECT_EQ(Data::GetSaveStarLevel(level), 0);
        EXPECT_TRUE(log.contains("expected a level number from 1"));
        const std::string n = std::to_string(level);
        for (const char* prefix : {"time", "save_starL", "firstPlayL"})
            EXPECT_FALSE(store().hasKey(prefix + n)) << prefix << n;
    }
    // The bare prefix must stay unwritten as well, because "time" is the key of
    // Time_auto_run_game.
    EXPECT_FALSE(store().hasKey("time"));
}

TEST_F(SaveStoreTest, AutoRunTimeAndLevelOneTimeAreSeparateKeys) {
    Data::SetTimeLLevel(1, 42.5f);
    // Still the default 3 after a level time was stored, so the write to "time1" did not reach
    // "time".
    EXPECT_EQ(Data::Time_auto_run_game(), 3);
    Data::Time_auto_run_game(9);
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(1), 42.5f);
    EXPECT_EQ(Data::Time_auto_run_game(), 9);
    EXPECT_EQ(store().getInt("time", -1), 9);
    // The two keys also differ in kind, int for the auto-run time and float for the level time,
    // and each keeps its own value.
    EXPECT_FLOAT_EQ(store().getFloat("time1", -1.0f), 42.5f);
}

TEST_F(SaveStoreTest, RawKeysReachTheStoreUnderTheNameTheCallerBuilds) {
    // The caller puts the key together from the constant and a level name, here
    // "firstStartLevelA01". Data passes it on without adding anything.
    const std::string firstStart = std::string(DataKeyname::firstStartLevel) + "A01";
    EXPECT_EQ(Data::getRawInt(firstStart, 0), 0);
    // The raw setters report whether the value reached the store. The test without a store expects
    // false from the same call.
    EXPECT_TRUE(Data::setRawInt(firstStart, 1));
    EXPECT_EQ(store().getInt("firstStartLevelA01", -1), 1);
    // A key that was not written gives the fallback the caller passed in.
    EXPECT_EQ(Data::getRawInt("firstWinLevelA01", 0), 0);

    EXPECT_EQ(Data::getRawString(DataKeyname::dateQuit, ""), "");
    EXPECT_TRUE(Data::setRawString(DataKeyname::dateQuit, "03/14/2025 09:26:53"));
    // The text comes back unchanged. Data does not parse it or check that it is a date.
    EXPECT_EQ(store().getString("dateQuit", ""), "03/14/2025 09:26:53");
}

TEST_F(SaveStoreTest, WithoutAStoreReadsAnswerDefaultsAndWritesAreDroppedWithOneError) {
    Data::setStore(nullptr);
    {
        // In a block of its own, so this capture has ended before the second one further down
        // begins.
        engine::log::Capture log;
        EXPECT_EQ(Data::levelSelected(), 1);
        EXPECT_EQ(Data::nameSkinTry(), "_");
        EXPECT_EQ(Data::secondsQuitSpin(), 43200);
        EXPECT_FLOAT_EQ(Data::Time_bonus_flip(), 0.2f);
        EXPECT_FLOAT_EQ(Data::GetTimeLLevel(3), 0.0f);
        // Reading without a store is allowed and logs nothing. Only a dropped write is worth a
        // line.
        EXPECT_TRUE(log.lines().empty());

        Data::countCoin(500);
        Data::muteSound(true);
        Data::SetSaveStarLevel(3, 3);
        // The fourth write in a row without a store. It reports false to its caller but adds no
        // second line to the log.
        EXPECT_FALSE(Data::setRawInt("firstStartLevelA01", 1));
        EXPECT_EQ(Data::countCoin(), 0);
        ASSERT_EQ(log.lines().size(), 1u);
        // The single line names the key of the first dropped write, which was countCoin.
        EXPECT_TRUE(log.contains("'coin'"));
    }

    // The dropped 500 was not kept for later: after attaching, the balance is still 0 and the key
    // was not created.
    Data::setStore(&store());
    EXPECT_EQ(Data::countCoin(), 0);
    EXPECT_FALSE(store().hasKey("coin"));

    // Detaching again reports again: a new spell without a store is worth a new line.
    Data::setStore(nullptr);
    // Starts after the detaching above, so the one line counted below comes from the write and not
    // from setStore.
    engine::log::Capture log;
    Data::countCoin(1);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Counters and the balance saturate; a stored value outside its range reads as the nearest end.
TEST_F(SaveStoreTest, CountersSaturateAndReadWithinTheirRange) {
    using Get = int (*)();
    using Set = void (*)(int);
    // The key is listed beside the accessors so that the test can read and damage the stored value
    // behind Data's back.
    struct Counter { const char* key; Get get; Set set; };
    const Counter counters[] = {
        {"coin", [] { return Data::countCoin(); }, [](int v) { Data::countCoin(v); }},
        {"countCompleteLevel", [] { return Data::countCompleteLevel(); }, [](int v) { Data::countCompleteLevel(v); }},
        {"countRevive", [] { return Data::countRevive(); }, [](int v) { Data::countRevive(v); }},
        {"session", [] { return Data::session(); }, [](int v) { Data::session(v); }},
        {"session_in_day", [] { return Data::session_in_day(); }, [](int v) { Data::session_in_day(v); }},
        {"day", [] { return Data::day(); }, [](int v) { Data::day(v); }},
        {"countVideo", [] { return Data::countVideo(); }, [](int v) { Data::countVideo(v); }},
        {"countTotalAds", [] { return Data::countTotalAds(); }, [](int v) { Data::countTotalAds(v); }},
    };
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.key);
        c.set(Data::kMaxCount);
        // The step a caller takes to count one up, tried at the upper end, where the result must
        // stay at kMaxCount.
        c.set(c.get() + 1);  // one more never wraps
        // Read from the store itself, which shows that the setter limits the value before writing
        // and does not leave it to the getter.
        EXPECT_EQ(store().getInt(c.key, 0), Data::kMaxCount);
        c.set(-5);
        // The fallback 99 shows that a 0 was really stored, as opposed to the write having been
        // dropped.
        EXPECT_EQ(store().getInt(c.key, 99), 0);
        store().setInt(c.key, 2147483647);  // a damaged or edited store
        // The getter limits the value again, because this one was put into the store directly and
        // the setter had no chance to.
        EXPECT_EQ(c.get(), Data::kMaxCount);
        store().setInt(c.key, -98500);
        EXPECT_EQ(c.get(), 0);
    }
}

TEST_F(SaveStoreTest, LevelUnlockReadsWithinTheLevelsOfTheOrder) {
    struct Case { const char* order; int stored; int read; };
    // order is the level order to put in place, stored the raw number under the key, and read the
    // answer expected. With three levels the range is 1 to 4, so 0 and -7 read as 1 and 5000 reads
    // as 4.
    const Case cases[] = {
        {"A01_A02_A03", 0, 1},
        {"A01_A02_A03", -7, 1},
        {"A01_A02_A03", 4, 4},       // one past the last: a skip from the last level opens it
        {"A01_A02_A03", 5000, 4},
        {"_", 5000, 5000},           // no order yet: only the outer bound
        {"_", 2147483647, Data::kMaxLevelNumber},
    };
    for (const Case& c : cases) {
        // Stored before the read, because the upper bound is worked out from the order in force
        // when levelUnlock() is called.
        Data::Map_load_oder(c.order);
        // Written directly, so that only the limit on reading is tested and the setter plays no
        // part.
        store().setInt("levelUnlock", c.stored);
        EXPECT_EQ(Data::levelUnlock(), c.read) << c.order << " " << c.stored;
    }
}

}  // namespace
}  // namespace game
