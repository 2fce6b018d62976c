// Links from content and configuration open only with a web or store scheme, as one argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"

namespace {

// Scheme matching ignores case, but the scheme must begin the text, so even one leading space or
// hyphen refuses the link. The last row is 8 + 3000 = 3008 bytes of otherwise acceptable
// characters, so only its length can refuse it.
TEST(LinkOpener, OnlyWebAndStoreLinksWithoutSpacesOrControlsAreSafe) {
    struct Case { std::string url; bool safe; };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.motoflip.game", true},
        {"https://example.com/caf\xc3\xa9", true},  // UTF-8 passes
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/;rm -rf ~", false},
        {"-https://example.com", false},
        {"https://" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::links::isSafeLink(c.url), c.safe) << c.url;
}

TEST(LinkOpener, TheOpenerGetsOnlySafeLinksAndARefusalIsLogged) {
    std::vector<std::string> opened;
    // The opener keeps a reference to the local vector, so it has to be replaced before the test
    // returns.
    engine::links::setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::log::Capture log;
    EXPECT_TRUE(engine::links::open("market://details?id=game"));
    EXPECT_FALSE(engine::links::open("file:///etc/passwd"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=game"});
    EXPECT_TRUE(log.contains("refused to open 'file:///etc/passwd'"));
    // This opener accepts the call but reports failure, which must be logged differently from a
    // link refused before reaching it.
    engine::links::setOpener([](const std::string&) { return false; });
    EXPECT_FALSE(engine::links::open("https://example.com"));
    EXPECT_TRUE(log.contains("could not open 'https://example.com'"));
    // The opener is shared by the whole process, so it is emptied for whatever test runs next.
    engine::links::setOpener({});
}

}  // namespace
