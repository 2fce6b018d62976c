// Outside JSON: nesting measured before parsing, quoted values cut short.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

namespace engine {
namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, NestingIsMeasuredOnTheTextWithBracketsInStringsLeftOut) {
    struct Case { std::string text; int depth; };
    const Case cases[] = {
        {"1", 0},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "\"[{"])", 1},   // brackets and an escaped quote inside strings
        {"]]]]]" + nested(2), 2},     // stray closers never go below zero
        {nested(5000), json_text::kMaxDepth + 1},  // counting stops past the limit
    };
    for (const Case& c : cases) EXPECT_EQ(json_text::nestingDepth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(JsonText, TooDeepOrInvalidTextIsRefusedWithAShortReason) {
    std::string error;
    EXPECT_TRUE(json_text::parse(nested(json_text::kMaxDepth)));
    EXPECT_FALSE(json_text::parse(nested(1'000'000), &error));
    EXPECT_EQ(error, "nested more than 128 deep");
    EXPECT_TRUE(json_text::parse(nested(300), &error, 300)) << "a caller may allow more";

    // The parser's own message quotes the token it stopped on; a megabyte-long one is cut.
    EXPECT_FALSE(json_text::parse("\"" + std::string(1 << 20, 'x'), &error));
    EXPECT_LE(error.size(), 203u);
    EXPECT_NE(error.find("..."), std::string::npos);
}

TEST(JsonText, ExcerptsCutLongValuesOnACharacterBoundary) {
    EXPECT_EQ(json_text::excerpt("short"), "short");
    EXPECT_EQ(json_text::excerpt(std::string(100, 'a'), 10), "aaaaaaaaaa...");
    EXPECT_EQ(json_text::excerpt("aaaaaaaaa\xc3\xa9zz", 10), "aaaaaaaaa...");  // é is not split
    std::string many = "[1";
    for (int i = 0; i < 5000; ++i) many += ",1";
    const auto big = json_text::parse(many + "]");
    ASSERT_TRUE(big);
    EXPECT_EQ(json_text::valueExcerpt(*big).size(), json_text::kExcerpt + 3);
}

}  // namespace
}  // namespace engine
