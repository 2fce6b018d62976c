// The skin list's stored form: the default text byte for byte, the round trip through the
// store, and what a load makes of missing, damaged and wrongly sized text.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/ListDataBike.h"
#include "tests/game/save/DefaultSkinList.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

using test::SaveStoreTest;

TEST(ListDataBike, DefaultListIsWrittenByteForByte) {
    EXPECT_EQ(engine::toJson(ListDataBike{}), test::kDefaultSkinListText);
}

TEST(ListDataBike, DefaultTextReadsBackAsTheDefaultList) {
    const auto parsed = engine::fromJson<ListDataBike>(test::kDefaultSkinListText);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, ListDataBike{});
}

TEST_F(SaveStoreTest, SavedListLoadsBackAsSaved) {
    ListDataBike list;
    list.bike[7].Unlock = true;
    list.bike[3].TrySkin = true;
    list.bike[17].TrySkin = true;
    ASSERT_TRUE(ListDataBike::save(list));
    EXPECT_EQ(Data::listSkinUnlock(), engine::toJson(list));

    engine::log::Capture log;
    EXPECT_EQ(ListDataBike::load(), list);
    EXPECT_TRUE(log.lines().empty());
}

ListDataBike withChanges(const std::function<void(ListDataBike&)>& change) {
    ListDataBike list;
    change(list);
    return list;
}

TEST_F(SaveStoreTest, LoadTurnsWhatIsStoredIntoEighteenSkins) {
    // Three skins stored, skin 1 owned and on trial: the rest come from the default list.
    ListDataBike shortList = withChanges([](ListDataBike& l) {
        l.bike.resize(3);
        l.bike[1].Unlock = l.bike[1].TrySkin = true;
    });
    // Twenty skins stored, skin 9 owned: the two past the end are dropped.
    ListDataBike longList = withChanges([](ListDataBike& l) {
        l.bike[9].Unlock = true;
        l.bike.emplace_back("Extra1", true, false);
        l.bike.emplace_back("Extra2", true, true);
    });

    struct Case {
        const char* what;
        std::optional<std::string> stored;  // nullopt: key never written
        ListDataBike expected;
        const char* error;                  // nullptr: the load is quiet
    };
    const Case cases[] = {
        {"no key", std::nullopt, ListDataBike{}, nullptr},
        {"empty text", "", ListDataBike{}, nullptr},
        {"the remote placeholder", "_", ListDataBike{}, "expected a JSON object"},
        {"cut short", std::string(test::kDefaultSkinListText).substr(0, 100), ListDataBike{},
         "expected a JSON object"},
        {"an array", "[1,2]", ListDataBike{}, "expected a JSON object"},
        {"an object without the list", "{}", ListDataBike{}, "no member 'bike'"},
        {"three skins", engine::toJson(shortList),
         withChanges([](ListDataBike& l) { l.bike[1].Unlock = l.bike[1].TrySkin = true; }),
         "holds 3 skins, expected 18"},
        {"twenty skins", engine::toJson(longList),
         withChanges([](ListDataBike& l) { l.bike[9].Unlock = true; }),
         "holds 20 skins, expected 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) Data::listSkinUnlock(*c.stored);
        engine::log::Capture log;
        const ListDataBike loaded = ListDataBike::load();
        EXPECT_EQ(loaded.bike.size(), 18u);
        EXPECT_EQ(loaded, c.expected);
        if (c.error) EXPECT_TRUE(log.contains(c.error));
        else EXPECT_TRUE(log.lines().empty());
        // A load only reads.
        EXPECT_EQ(Data::listSkinUnlock(), c.stored.value_or(""));
    }
}

}  // namespace
}  // namespace game
