// The skin list's read-modify-write operations: what each writes to the list and to the two
// skin keys, that a write carries all 18 skins, trials across a finish, and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinOperations.h"
#include "tests/game/save/DefaultSkinList.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

using test::SaveStoreTest;

// Looks at the raw keys instead of going through Data, so a test can tell a key that was never
// written from one that holds an empty text.
class SkinOperationsTest : public SaveStoreTest {
protected:
    bool has(const char* key) { return store().hasKey(key); }
    // The hasKey check comes first because getString would answer its fallback "" for an absent
    // key, and that would look like a stored empty text.
    std::optional<std::string> stored(const char* key) {
        if (!has(key)) return std::nullopt;
        return store().getString(key, "");
    }
};

// One row of the table: the setup, the call, and what each of the three skin keys must hold
// afterwards.
struct OperationCase {
    const char* what;
    std::function<void()> before;  // state set up through the store
    std::function<bool()> run;
    std::function<void(ListDataBike&)> listChange;  // nullptr: the list is not written
    std::optional<std::string> nameBike;            // nullopt: key not written
    std::optional<std::string> nameSkinTry;
};

// In each row that writes the list, the operation starts from an absent or damaged list, which
// loads as the default one. The expected text is therefore the default list with only that row's
// change applied.
TEST_F(SkinOperationsTest, EachOperationWritesWhatItChanges) {
    const auto nothing = [] {};
    const OperationCase cases[] = {
        {"video gets a locked skin", nothing, [] { return skins::getSkinForVideo(7); },
         [](ListDataBike& l) { l.bike[7].Unlock = true; }, "7", std::nullopt},
        {"video gets an owned skin: only chosen", nothing, [] { return skins::getSkinForVideo(12); },
         nullptr, "12", std::nullopt},
        {"video gets a skin over damaged text: default list plus the skin",
         [] { Data::listSkinUnlock("_"); }, [] { return skins::getSkinForVideo(2); },
         [](ListDataBike& l) { l.bike[2].Unlock = true; }, "2", std::nullopt},
        {"wheel unlocks a skin", nothing, [] { return skins::unlockSkin(8); },
         [](ListDataBike& l) { l.bike[8].Unlock = true; }, std::nullopt, std::nullopt},
        {"video lends a skin", nothing, [] { return skins::trySkin(3); },
         [](ListDataBike& l) { l.bike[3].TrySkin = true; }, std::nullopt, "3"},
        {"shop chooses an owned skin", [] { Data::nameSkinTry("4"); },
         [] { return skins::chooseOwnedSkin(13); }, nullptr, "13", "_"},
        {"coin skin bought: unlock then choose", nothing,
         [] { return skins::unlockSkin(10) && skins::chooseOwnedSkin(10); },
         [](ListDataBike& l) { l.bike[10].Unlock = true; }, "10", "_"},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row writes to the same keys, so each needs an empty store. This must come before
        // the row's setup, because it replaces the store that Data writes to.
        freshStore();
        c.before();
        // Read after the setup, so that only what the operation itself writes counts as a change.
        // For the rows without a list change this is nullopt, and the later comparison then
        // demands that the key is still absent, not filled with an unchanged default list.
        const std::optional<std::string> listBefore = stored(DataKeyname::listSkinUnlock);
        engine::log::Capture log;
        EXPECT_TRUE(c.run());
        if (c.listChange) {
            // The whole list goes back, all 18 skins, in the stored form.
            ListDataBike expected;
            c.listChange(expected);
            EXPECT_EQ(stored(DataKeyname::listSkinUnlock), engine::toJson(expected));
        } else {
            EXPECT_EQ(stored(DataKeyname::listSkinUnlock), listBefore);
        }
        // A nullopt in the row equals only an absent key, so an operation that wrote "_" or ""
        // here would fail.
        EXPECT_EQ(stored(DataKeyname::nameSkinBike), c.nameBike);
        if (c.nameSkinTry) EXPECT_EQ(stored(DataKeyname::nameSkinTry), c.nameSkinTry);
        else EXPECT_FALSE(has(DataKeyname::nameSkinTry));
    }
}

// Both loans leave their flag set in the list while the key holds one index. Choosing 3 works
// after 4 was lent because skin 3 is still flagged. The finish then clears the flag of skin 3,
// which the key names, and skin 4 stays on trial.
TEST_F(SkinOperationsTest, FinishEndsOnlyTheTrialThatNameSkinTryNames) {
    ASSERT_TRUE(skins::trySkin(3));
    ASSERT_TRUE(skins::trySkin(4));  // a second loan moves the selection, the first flag stays
    EXPECT_EQ(Data::nameSkinTry(), "4");
    ASSERT_TRUE(skins::chooseTrialSkin(3));
    EXPECT_EQ(Data::nameSkinTry(), "3");

    EXPECT_TRUE(skins::endTrialOnFinish());
    ListDataBike expected;
    expected.bike[4].TrySkin = true;
    EXPECT_EQ(Data::listSkinUnlock(), engine::toJson(expected));
    EXPECT_EQ(Data::nameSkinTry(), "_");
}

// Covers both forms of no trial: a key that was never written, and one holding "_". The false
// result goes with no write at all, so a fresh store does not gain a default list just by
// finishing a level.
TEST_F(SkinOperationsTest, FinishWithoutATrialWritesNothing) {
    EXPECT_FALSE(skins::endTrialOnFinish());
    EXPECT_FALSE(has(DataKeyname::listSkinUnlock));
    EXPECT_FALSE(has(DataKeyname::nameSkinTry));

    // A stored list is left byte for byte as it was.
    const std::string text = std::string(test::kDefaultSkinListText);
    Data::listSkinUnlock(text);
    Data::nameSkinTry("_");
    EXPECT_FALSE(skins::endTrialOnFinish());
    EXPECT_EQ(Data::listSkinUnlock(), text);
}

// Skin 3 is on trial in each round, and "3 " comes close to naming it, yet its flag must survive:
// text that is not exactly an index never selects a skin. "18" is one past the last index. The
// finish still returns true, because it did end something by putting the key back to "_".
TEST_F(SkinOperationsTest, FinishWithADamagedTrialEndsItAndLeavesTheListAlone) {
    for (const char* damaged : {"abc", "18", "-1", "", "3 "}) {
        SCOPED_TRACE(damaged);
        ListDataBike list;
        list.bike[3].TrySkin = true;
        ASSERT_TRUE(ListDataBike::save(list));
        Data::nameSkinTry(damaged);
        // Created after the setup, so the expected message has to come from the finish itself.
        engine::log::Capture log;
        EXPECT_TRUE(skins::endTrialOnFinish());
        EXPECT_TRUE(log.contains("key 'nameSkinTry'"));
        EXPECT_EQ(Data::listSkinUnlock(), engine::toJson(list));
        EXPECT_EQ(Data::nameSkinTry(), "_");
    }
}

// The rows share one store without a reset. That works because a refusal leaves all three keys
// absent, so the next row again starts from the default list, where skin 7 is locked and no skin
// is on trial.
TEST_F(SkinOperationsTest, RefusedRequestsChangeNothing) {
    struct Refusal { const char* what; std::function<bool()> run; const char* error; };
    const Refusal cases[] = {
        {"get -1", [] { return skins::getSkinForVideo(-1); }, "expected an index from 0 to 17"},
        {"get 18", [] { return skins::getSkinForVideo(18); }, "expected an index from 0 to 17"},
        {"unlock -1", [] { return skins::unlockSkin(-1); }, "expected an index from 0 to 17"},
        {"unlock 18", [] { return skins::unlockSkin(18); }, "expected an index from 0 to 17"},
        {"try -1", [] { return skins::trySkin(-1); }, "expected an index from 0 to 17"},
        {"try 18", [] { return skins::trySkin(18); }, "expected an index from 0 to 17"},
        {"choose owned 18", [] { return skins::chooseOwnedSkin(18); }, "expected an index from 0 to 17"},
        {"choose trial -1", [] { return skins::chooseTrialSkin(-1); }, "expected an index from 0 to 17"},
        {"choose a locked skin as owned", [] { return skins::chooseOwnedSkin(7); }, "not owned"},
        {"choose a skin not on trial", [] { return skins::chooseTrialSkin(3); }, "not on trial"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        engine::log::Capture log;
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(log.contains(c.error));
        EXPECT_FALSE(has(DataKeyname::listSkinUnlock));
        EXPECT_FALSE(has(DataKeyname::nameSkinBike));
        EXPECT_FALSE(has(DataKeyname::nameSkinTry));
    }
}

// The whole text must be digits, with no sign, space or trailing letter, and the value must lie
// within 0 to 17. The last row is too large for a 32-bit int and must give nullopt, not a wrapped
// number.
TEST(SkinIndex, OnlyAWholeDecimalIndexNamesASkin) {
    struct Case { const char* text; std::optional<int> index; };
    const Case cases[] = {{"0", 0}, {"17", 17}, {"3", 3}, {"_", std::nullopt}, {"", std::nullopt},
                          {"18", std::nullopt}, {"-1", std::nullopt}, {"3a", std::nullopt},
                          {" 3", std::nullopt}, {"+3", std::nullopt},
                          {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(skinIndexFromText(c.text), c.index) << '"' << c.text << '"';
}

}  // namespace
}  // namespace game
