// JSON records: exact compact text in declaration order, reading by name with per-member
// defaults, and nothing (never an exception) for text that is not a JSON object.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"

namespace game_records {  // records live in their own namespaces; the macro goes with them

// The defaulted comparison covers every member, so a member added here is compared by the tests
// below without further work.
struct DataBike {
    std::string name;
    bool Unlock = false;
    bool TrySkin = false;
    bool operator==(const DataBike&) const = default;
};
// The order of the names here is the order in the written text.
MOTOFLIP_RECORD(DataBike, name, Unlock, TrySkin)

struct ListDataBike {
    std::vector<DataBike> bike;
    bool operator==(const ListDataBike&) const = default;
};
MOTOFLIP_RECORD(ListDataBike, bike)

}  // namespace game_records

namespace engine {
namespace {

using game_records::DataBike;
using game_records::ListDataBike;

// Holds one member of each kind the tests exercise: scalars, text, vectors of each, and a nested
// record. Several defaults are not zero, so a member that is reset instead of kept shows up, for
// example count as 0 where 7 is expected.
struct Tuning {
    int count = 7;
    float time = 30.0f;
    double ratio = 0.5;
    std::string label = "x";
    std::vector<int> ids;
    std::vector<float> limits;
    std::vector<std::string> names;
    std::vector<bool> flags;
    DataBike featured;
    bool operator==(const Tuning&) const = default;
};
MOTOFLIP_RECORD(Tuning, count, time, ratio, label, ids, limits, names, flags, featured)

struct OneFloat {
    float v = 0;
};
MOTOFLIP_RECORD(OneFloat, v)

struct Sixteen {
    // The names run backwards through the alphabet, so a writer that sorted its keys would produce
    // a different text.
    int p = 1, o = 2, n = 3, m = 4, l = 5, k = 6, j = 7, i = 8, h = 9, g = 10, f = 11, e = 12,
        d = 13, c = 14, b = 15, a = 16;
};
MOTOFLIP_RECORD(Sixteen, p, o, n, m, l, k, j, i, h, g, f, e, d, c, b, a)

const Tuning kDefaults{};

// The levels default has two elements, so a rejected array can be told from one that was read in
// part or cleared.
struct Payout {
    int coins = 1500;
    float seconds = 30;
    std::vector<int> levels{1, 2};
};
// The ranges below are matched to members by name; for levels the range applies to each element,
// not to the array's length.
MOTOFLIP_RECORD(Payout, coins, seconds, levels)
MOTOFLIP_RECORD_RANGES(Payout, {"coins", 0, 1000000}, {"seconds", 0, 3600}, {"levels", 1, 99})

TEST(JsonRecordTest, WritesOneCompactLineInDeclarationOrder) {
    EXPECT_EQ(toJson(DataBike{"RescueSkin1", true, false}),
              R"({"name":"RescueSkin1","Unlock":true,"TrySkin":false})");
    // A whole float keeps its ".0", so 30 is written as 30.0 while the int beside it is plain 7.
    // Empty vectors are written as [] and not left out.
    EXPECT_EQ(toJson(Tuning{}),
              R"({"count":7,"time":30.0,"ratio":0.5,"label":"x","ids":[],"limits":[],"names":[],)"
              R"("flags":[],"featured":{"name":"","Unlock":false,"TrySkin":false}})");
    EXPECT_EQ(toJson(Sixteen{}),
              R"({"p":1,"o":2,"n":3,"m":4,"l":5,"k":6,"j":7,"i":8,"h":9,"g":10,"f":11,"e":12,)"
              R"("d":13,"c":14,"b":15,"a":16})");
    // The input holds a real newline; the expected raw string holds a backslash and an n, the
    // escaped form.
    EXPECT_EQ(toJson(DataBike{"say \"hi\"\\\n", false, true}),
              R"({"name":"say \"hi\"\\\n","Unlock":false,"TrySkin":true})");
}

TEST(JsonRecordTest, FloatsAreWrittenShortestAndReadBackExactly) {
    // Shortest means the fewest digits that still read back to the same float: 0.1f gives 0.1 and
    // not the longer decimal of its double value. The smallest denormal is nearer 1.4e-45, but
    // 1e-45 already identifies it.
    const std::pair<float, const char*> cases[] = {
        {30.0f, "30.0"},   {25.87f, "25.87"}, {0.1f, "0.1"},     {-0.0f, "-0.0"},
        {1e20f, "1e+20"},  {-2.5f, "-2.5"},   {3.4028235e38f, "3.4028235e+38"},
        // A float whose text lands the parser's double exactly on a float halfway point.
        {7.038531e-26f, "7.038531e-26"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& [value, text] : cases) {
        const std::string json = toJson(OneFloat{value});
        EXPECT_EQ(json, std::string(R"({"v":)") + text + "}");
        const auto back = fromJson<OneFloat>(json);
        ASSERT_TRUE(back) << json;
        // Bytes are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back->v, &value, sizeof value), 0) << json << " read " << back->v;
    }
}

TEST(JsonRecordTest, EveryMemberTypeRoundTrips) {
    Tuning t;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    t.count = -2147483647 - 1;
    t.time = 25.87f;
    // The sum is 0.30000000000000004, which needs 17 digits; a double written with fewer would not
    // come back equal.
    t.ratio = 0.1 + 0.2;
    t.label = "Ключ 🏍 \"quoted\" \t tab";
    t.ids = {1, -2, 2147483647};
    t.limits = {25.87f, 30.0f, 1e-10f};
    // An empty text, a comma and a closing brace would each upset a reader that split on
    // punctuation.
    t.names = {"", "a,b", "}"};
    t.flags = {true, false, true};
    t.featured = {"PremiumSkin6", true, true};
    const auto back = fromJson<Tuning>(toJson(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
}

TEST(JsonRecordTest, MissingMembersKeepTheirDefaults) {
    const auto empty = fromJson<Tuning>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, kDefaults);

    // Covers three allowances at once: white space around the object, an unknown member that is
    // skipped, and a nested record given in part, whose name and TrySkin keep their defaults.
    const auto some = fromJson<Tuning>(R"( {"label":"set","unknown":[1,2],"featured":{"Unlock":true}} )");
    ASSERT_TRUE(some);
    Tuning expected;
    expected.label = "set";
    expected.featured.Unlock = true;
    EXPECT_EQ(*some, expected);
}

TEST(JsonRecordTest, TextThatIsNotAnObjectYieldsNothing) {
    // Among these are valid JSON that is no object, objects with a missing end or text after it,
    // an unquoted key, a trailing comma, and a byte that is not UTF-8. One fault anywhere rejects
    // the whole text, unlike a wrong member type, which costs only that member.
    const char* texts[] = {
        "", " ", "_", "{", R"({"name":"a")", R"({"name":"a"} trailing)", "[]",
        R"([{"name":"a"}])", "null", "42", R"("text")", "{name:1}", "{\"name\":\"\xff\"}",
        "{\"a\":1,}",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(fromJson<DataBike>(text)) << text;
        EXPECT_FALSE(fromJson<ListDataBike>(text)) << text;
    }
}

TEST(JsonRecordTest, AMemberOfTheWrongTypeKeepsItsDefaultAndIsLogged) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits; 1e300 is a fine double but
    // far beyond the float limit of about 3.4e38. In an array one bad element discards all of it:
    // [1,"2"] leaves ids empty, without the 1. The last row's message names the inner record,
    // since the fault lies there.
    const Case cases[] = {
        {R"({"count":"7"})", "member 'count' expected an integer, found string"},
        {R"({"count":1.5})", "member 'count' expected an integer, found a fractional number"},
        {R"({"count":4294967296})", "member 'count' holds 4294967296, out of int range"},
        {R"({"time":"fast"})", "member 'time' expected a number, found string"},
        {R"({"time":1e300})", "member 'time' holds 1e+300, out of range"},
        {R"({"label":null})", "member 'label' expected a string, found null"},
        {R"({"ids":[1,"2"]})", "member 'ids' element 1: expected an integer, found string"},
        {R"({"flags":[true,1]})", "member 'flags' element 1: expected a boolean, found number"},
        {R"({"names":"a"})", "member 'names' expected an array, found string"},
        {R"({"featured":[]})", "member 'featured' expected an object, found array"},
        {R"({"featured":{"Unlock":"yes"}})", "json record DataBike: member 'Unlock' expected a boolean"},
    };
    log::setQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each row, so that a message from an earlier row cannot satisfy this
        // one.
        log::Capture capture;
        const auto t = fromJson<Tuning>(c.json);
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, kDefaults);
        EXPECT_TRUE(capture.contains(c.logged)) << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
    // The other members of the same text are still read.
    const auto mixed =
        fromJson<Tuning>(R"({"count":"7","label":"kept","featured":{"name":"B","Unlock":2}})");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->count, 7);
    EXPECT_EQ(mixed->label, "kept");
    // The nested record falls back member by member: its name is taken from the text although its
    // Unlock is refused.
    EXPECT_EQ(mixed->featured, (DataBike{"B", false, false}));
    log::setQuiet(false);
}

TEST(JsonRecordTest, NonFiniteNumbersAreWrittenAsNullAndLogged) {
    log::setQuiet(true);
    log::Capture capture;
    Tuning t;
    t.time = std::numeric_limits<float>::infinity();
    // The finite element is still written, giving [1.0,null]. On reading, the null is a wrong
    // element type and so the whole array keeps its default, which is empty.
    t.limits = {1.0f, std::numeric_limits<float>::quiet_NaN()};
    // JSON has no notation for infinity or NaN, so writing them bare would make the entire record
    // unreadable.
    const std::string json = toJson(t);
    EXPECT_NE(json.find(R"("time":null,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("limits":[1.0,null])"), std::string::npos) << json;
    EXPECT_TRUE(capture.contains("json record Tuning: member 'time' is inf"));
    const auto back = fromJson<Tuning>(json);  // still readable; those members keep defaults
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, kDefaults.time);
    EXPECT_TRUE(back->limits.empty());
    log::setQuiet(false);
}

// Builds 18 entries in three families of six: i / 6 picks the family and i % 6 + 1 the number, so
// i = 7 gives CoinSkin2. Unlocked are the first entry and the last six, i = 12 to 17.
ListDataBike defaultSkinList() {
    ListDataBike list;
    const char* families[] = {"RescueSkin", "CoinSkin", "PremiumSkin"};
    for (int i = 0; i < 18; ++i)
        list.bike.push_back({families[i / 6] + std::to_string(i % 6 + 1), i == 0 || i >= 12, false});
    return list;
}

TEST(JsonRecordTest, ArraysOfNestedRecords) {
    const ListDataBike list = defaultSkinList();
    const std::string json = toJson(list);
    EXPECT_TRUE(json.starts_with(R"({"bike":[{"name":"RescueSkin1","Unlock":true,"TrySkin":false},)"
                                 R"({"name":"RescueSkin2","Unlock":false,"TrySkin":false},)"))
        << json;
    EXPECT_TRUE(json.ends_with(R"(,{"name":"PremiumSkin6","Unlock":true,"TrySkin":false}]})")) << json;
    const auto back = fromJson<ListDataBike>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);

    // Entries read by name, whatever their member order; missing members take defaults.
    const auto loose = fromJson<ListDataBike>(R"({"bike":[{"TrySkin":true,"name":"A"},{}]})");
    ASSERT_TRUE(loose);
    // An empty object is a valid entry and stays in the list as a record of defaults.
    EXPECT_EQ(loose->bike, (std::vector<DataBike>{{"A", false, true}, {"", false, false}}));

    log::setQuiet(true);
    log::Capture capture;
    const auto broken = fromJson<ListDataBike>(R"({"bike":[{"name":"A"},"B"]})");
    ASSERT_TRUE(broken);
    // The first entry was good, yet it goes too: a list is taken whole or not at all.
    EXPECT_TRUE(broken->bike.empty());
    EXPECT_TRUE(capture.contains("member 'bike' element 1: expected an object, found string"));
    log::setQuiet(false);
}

TEST(JsonRecordTest, ANumberOutsideItsSaneRangeKeepsTheDefaultAndIsLogged) {
    // The three values are what the record must hold after reading, and a null message means that
    // nothing at all may be logged.
    struct Case { const char* text; int coins; float seconds; std::vector<int> levels; const char* logged; };
    // A value outside its range is not clamped: 2147483647 coins give the default 1500, not
    // 1000000. Both ends belong to the range, as the last row shows with 1000000, 0 and 99. In [3,
    // 0, 4] the single 0 brings back the whole default {1, 2}.
    const Case cases[] = {
        {R"({"coins": 2147483647})", 1500, 30, {1, 2}, "member 'coins' holds 2147483647, outside its sane range 0 to 1000000"},
        {R"({"coins": -100000})", 1500, 30, {1, 2}, "member 'coins' holds -100000"},
        {R"({"seconds": 1e30})", 1500, 30, {1, 2}, "member 'seconds' holds"},
        {R"({"levels": [3, 0, 4]})", 1500, 30, {1, 2}, "member 'levels' element 1: holds 0"},
        {R"({"coins": 1000000, "seconds": 0, "levels": [99]})", 1000000, 0, {99}, nullptr},
    };
    for (const Case& c : cases) {
        log::Capture capture;
        const auto p = fromJson<Payout>(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->coins, c.coins) << c.text;
        EXPECT_EQ(p->seconds, c.seconds) << c.text;
        EXPECT_EQ(p->levels, c.levels) << c.text;
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged)) << c.text;
        } else {
            EXPECT_TRUE(capture.lines().empty()) << c.text;
        }
    }
}

TEST(JsonRecordTest, TextNestedTooDeepYieldsNothing) {
    // The brackets balance, so the syntax is valid and only the depth can refuse it. A reader that
    // recursed once for each of the 100000 levels without a limit could exhaust the stack.
    const std::string deep = "{\"bike\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(fromJson<ListDataBike>(deep));
}

}  // namespace
}  // namespace engine
