// The preferences store: values of each kind across a reopen, defaults, the other-kind rule,
// literal keys, that a write is on disk the moment it returns, and that rewriting a value costs no
// transaction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "tests/engine/storage/TempDir.h"

namespace engine {
namespace {

using test::TempDir;
using Value = std::variant<int, float, std::string>;

// A test value whose kind is the variant's current alternative. It is separate from
// Preferences::Entry, which the last test uses.
struct Entry {
    std::string key;
    Value value;
};

// Picks the setter from the kind the variant holds and passes on its result, so callers can check
// for a refused or failed write.
bool store(Preferences& prefs, const Entry& e) {
    if (auto* i = std::get_if<int>(&e.value)) return prefs.setInt(e.key, *i);
    if (auto* f = std::get_if<float>(&e.value)) return prefs.setFloat(e.key, *f);
    return prefs.setString(e.key, std::get<std::string>(e.value));
}

// Compares floats bit for bit, so that -0.0 and 0.0 differ.
void expectStored(const Preferences& prefs, const Entry& e) {
    SCOPED_TRACE("key " + e.key);
    EXPECT_TRUE(prefs.hasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
        // The default differs from the stored values, so a missing key or one of another kind
        // cannot pass by answering it.
        EXPECT_EQ(prefs.getInt(e.key, 12345), *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        const float back = prefs.getFloat(e.key, 12345.0f);
        EXPECT_EQ(std::memcmp(&back, f, sizeof back), 0) << back << " != " << *f;
    } else {
        EXPECT_EQ(prefs.getString(e.key, "<default>"), std::get<std::string>(e.value));
    }
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    std::unique_ptr<Preferences> open(const std::string& dir) {
        std::string error;
        auto prefs = Preferences::open(dir, &error);
        // A fatal assertion needs a function returning void, so this only records the failure;
        // each caller asserts on the returned pointer before using it.
        EXPECT_TRUE(prefs) << error;
        return prefs;
    }
    TempDir tmp;
};

TEST_F(PreferencesTest, EveryKindOfValueSurvivesAReopen) {
    // The values sit at the edges of each kind: both int limits, the smallest denormal, infinity,
    // and a text with a NUL inside, whose length of 3 is given because a plain literal would stop
    // after the first letter.
    const std::vector<Entry> entries = {
        {"coin", 250},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"time1", 25.87f},
        {"tenth", 0.1f},
        {"integral", 30.0f},
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nameSkinTry", std::string("_")},
        {"empty", std::string()},
        {"unicode", std::string("Ключ 🏍 ü")},
        {"embeddedNul", std::string("a\0b", 3)},
        {"listSkinUnlock", std::string(100000, 'x')},
    };
    // The folder does not exist yet: open makes it, nested.
    const std::string dir = tmp.file("a/b/motoflip");
    {
        // The inner scope closes the store, so the checks after it read from the files and not
        // from memory.
        auto prefs = open(dir);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->filePath(), dir + "/prefs.sqlite");
        for (const Entry& e : entries) EXPECT_TRUE(store(*prefs, e)) << e.key;
        EXPECT_TRUE(prefs->setString("nullView", std::string_view()));  // no data pointer at all
    }
    auto reopened = open(dir);
    ASSERT_TRUE(reopened);
    for (const Entry& e : entries) expectStored(*reopened, e);
    // SQLite binds a null text pointer as NULL, which would read as a missing value; the empty
    // view must come back as an empty text.
    EXPECT_EQ(reopened->getString("nullView", "<default>"), "");
}

TEST_F(PreferencesTest, MissingKeysAnswerTheGivenDefaults) {
    auto prefs = open(tmp.path());
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->hasKey("levelUnlock"));
    EXPECT_EQ(prefs->getInt("levelUnlock", 1), 1);
    EXPECT_EQ(prefs->getFloat("time_bonus_flip", 0.2f), 0.2f);
    EXPECT_EQ(prefs->getString("now", " "), " ");
    EXPECT_FALSE(prefs->hasKey("levelUnlock"));  // reads create nothing
}

TEST_F(PreferencesTest, AKeyOfAnotherKindAnswersTheDefault) {
    auto prefs = open(tmp.path());
    ASSERT_TRUE(prefs);
    log::Capture capture;
    ASSERT_TRUE(prefs->setInt("asInt", 5));
    // 1.0 would convert to an int exactly, and the text "7" below would parse as one. Both must
    // still answer the default, so a kind is never converted.
    ASSERT_TRUE(prefs->setFloat("asFloat", 1.0f));
    ASSERT_TRUE(prefs->setString("asString", "7"));

    EXPECT_EQ(prefs->getFloat("asInt", -1.0f), -1.0f);
    EXPECT_EQ(prefs->getString("asInt", "d"), "d");
    EXPECT_EQ(prefs->getInt("asFloat", -1), -1);
    EXPECT_EQ(prefs->getString("asFloat", "d"), "d");
    EXPECT_EQ(prefs->getInt("asString", -1), -1);
    EXPECT_EQ(prefs->getFloat("asString", -1.0f), -1.0f);
    // hasKey looks only for the key, whatever kind it holds.
    EXPECT_TRUE(prefs->hasKey("asInt") && prefs->hasKey("asFloat") && prefs->hasKey("asString"));
    EXPECT_TRUE(capture.contains("key 'asString' holds a string, read as an int"));

    // A write replaces the kind as well as the value.
    ASSERT_TRUE(prefs->setString("asInt", "now text"));
    // After the overwrite the int is gone: a key holds one value of one kind, not one for each
    // kind.
    EXPECT_EQ(prefs->getInt("asInt", -1), -1);
    EXPECT_EQ(prefs->getString("asInt", "d"), "now text");
}

TEST_F(PreferencesTest, KeysAndValuesAreStoredLiterally) {
    // Each key would go wrong under some shortcut: quotes and SQL if keys were pasted into
    // statements, "a_c" and "%" if they were matched as patterns, and the key with a NUL if it
    // were cut there. Cut short it would collide with "nul", and the read of index 10 would answer
    // 11.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "a_c",
        "abc",
        "%",
        "?1",
        "key with spaces",
        "",
        std::string("nul\0inside", 10),
        "nul",
    };
    {
        auto prefs = open(tmp.path());
        ASSERT_TRUE(prefs);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(prefs->setInt(keys[i], static_cast<int>(i)));
            ASSERT_TRUE(prefs->setString(keys[i] + "/text", "'); DELETE FROM prefs; --" + keys[i]));
        }
    }
    auto prefs = open(tmp.path());
    ASSERT_TRUE(prefs);
    // Reading starts only after all writes are done, so a key that overwrote an earlier one is
    // found out.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(prefs->getInt(keys[i], -1), static_cast<int>(i)) << keys[i];
        EXPECT_EQ(prefs->getString(keys[i] + "/text", ""), "'); DELETE FROM prefs; --" + keys[i]);
    }
    // As a pattern this would match both "abc" and "a_c"; as a literal key it does not exist.
    EXPECT_FALSE(prefs->hasKey("a%c"));
}

TEST_F(PreferencesTest, NaNIsRefusedAndThePreviousValueKept) {
    auto prefs = open(tmp.path());
    ASSERT_TRUE(prefs);
    log::Capture capture;
    ASSERT_TRUE(prefs->setFloat("time3", 12.5f));
    // SQLite turns a NaN into NULL, so it could not be read back as a float; the setter refuses it
    // and leaves the 12.5 alone.
    EXPECT_FALSE(prefs->setFloat("time3", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(prefs->getFloat("time3", 0.0f), 12.5f);
    EXPECT_TRUE(capture.contains("NaN under key 'time3'"));
}

// What a crash leaves behind is the files as they are: a copy of them taken while the store
// is still open must already hold every acknowledged write.
TEST_F(PreferencesTest, AWriteIsOnDiskWhenItReturns) {
    namespace fs = std::filesystem;
    auto prefs = open(tmp.file("live"));
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->setInt("coin", 40));
    ASSERT_TRUE(prefs->setString("nameBike", "3"));
    EXPECT_EQ(prefs->getInt("coin", 0), 40);  // seen by the next read at once

    fs::create_directory(tmp.file("crashed"));
    // In write-ahead mode recent commits may be only in the -wal file, so the database alone would
    // not be enough. The -shm index is left out because SQLite rebuilds it from the log.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) {
        if (fs::exists(tmp.file(std::string("live/") + name)))
            fs::copy_file(tmp.file(std::string("live/") + name),
                          tmp.file(std::string("crashed/") + name));
    }
    // The first store is still open, which is allowed because the copy lies in another folder.
    auto recovered = open(tmp.file("crashed"));
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->getInt("coin", 0), 40);
    EXPECT_EQ(recovered->getString("nameBike", "0"), "3");
}

// A restart writes the same few values again; those writes must not each commit and sync.
TEST_F(PreferencesTest, RewritingTheStoredValueCommitsNothing) {
    namespace fs = std::filesystem;
    auto prefs = open(tmp.file("same"));
    ASSERT_TRUE(prefs);
    const std::vector<Entry> entries = {{"countRevive", 0}, {"time", -0.0f}, {"nameBike", std::string("3")},
                                        {"empty", std::string()}};
    for (const Entry& e : entries) ASSERT_TRUE(store(*prefs, e));
    const std::string wal = tmp.file("same/prefs.sqlite-wal");
    // Without this file the size comparison below would prove nothing.
    ASSERT_TRUE(fs::exists(wal));
    // A commit appends to the log, so an unchanged size shows that none took place.
    const auto size = fs::file_size(wal);
    for (const Entry& e : entries) EXPECT_TRUE(store(*prefs, e)) << e.key;
    EXPECT_EQ(fs::file_size(wal), size) << "nothing was committed";

    // Anything else is a real write: another value, another kind, the other zero.
    const std::vector<Entry> changes = {{"countRevive", 1}, {"time", 0.0f}, {"nameBike", 3}, {"empty", std::string(" ")}};
    // 0.0 equals the stored -0.0 under ==, and 3 looks like the stored "3", so a comparison by
    // number or by text would wrongly skip these writes.
    for (const Entry& e : changes) {
        const auto before = fs::file_size(wal);
        ASSERT_TRUE(store(*prefs, e)) << e.key;
        EXPECT_GT(fs::file_size(wal), before) << e.key;
        expectStored(*prefs, e);
    }
}

// The whole store copied out and into another: every kind, in key order, exactly; a copy that
// cannot be stored whole changes nothing. A store in memory leaves no file behind.
TEST_F(PreferencesTest, TheWholeStoreCopiesIntoAnotherExactly) {
    namespace fs = std::filesystem;
    auto prefs = open(tmp.file("player"));
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->setInt("coin", 1500));
    ASSERT_TRUE(prefs->setFloat("time1", -0.0f));
    // The object is 10 characters; the NUL, the x and the literal's own terminator make 13. A NUL
    // both inside and at the end must therefore survive.
    ASSERT_TRUE(prefs->setString("config_map", std::string("{\"map\":[]}\0x", 13)));
    const std::vector<Preferences::Entry> all = prefs->entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "coin");  // key order
    EXPECT_EQ(all[1].key, "config_map");
    EXPECT_EQ(all[1].stringValue.size(), 13u);

    auto memory = Preferences::openInMemory();
    ASSERT_TRUE(memory);
    // Not among the copied entries, so it must be gone afterwards: replaceAll replaces the
    // contents and does not merge into them.
    ASSERT_TRUE(memory->setInt("stale", 7));
    ASSERT_TRUE(memory->replaceAll(all));
    EXPECT_EQ(memory->entries(), all);
    EXPECT_FALSE(memory->hasKey("stale"));
    // Comparing floats with == cannot tell -0.0 from 0.0, so the sign is checked separately.
    EXPECT_TRUE(std::signbit(memory->getFloat("time1", 1)));

    std::vector<Preferences::Entry> unstorable = all;
    unstorable.push_back({"nan", Preferences::Entry::Kind::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""});
    {
        log::Capture capture;
        // The valid entry comes before the NaN, so a copy that stopped halfway would leave "other"
        // behind or the old entries missing. The comparison below shows neither happened.
        EXPECT_FALSE(memory->replaceAll({{"other", Preferences::Entry::Kind::Int, 1, 0, ""}, unstorable.back()}));
        EXPECT_TRUE(capture.contains("nothing changed"));
    }
    EXPECT_EQ(memory->entries(), all);
    EXPECT_EQ(memory->filePath(), ":memory:");
    // The name must not reach the file system as an ordinary path, which would leave a file in the
    // working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
}  // namespace engine
