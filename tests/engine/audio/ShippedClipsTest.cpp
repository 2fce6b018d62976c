// The sounds and music in assets/: every clip the game's content plays is there and readable,
// effects are short, music runs at least 30 s before it loops, and no effect clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/ClipFile.h"
#include "engine/core/Content.h"

namespace engine {
namespace {

// Points the asset root at the shipped assets instead of a temporary folder. No world or mixer is
// needed, since clips are measured straight from their files.
class ShippedClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Content::assetRoot();
        Content::setAssetRoot(MOTOFLIP_SOURCE_ASSETS);
    }
    void TearDown() override { Content::setAssetRoot(previousRoot_); }
    std::string previousRoot_;
};

// Reports a missing or unreadable clip itself and returns a negative length. That -1 would pass a
// caller's upper limit, so the failure comes from the EXPECTs here; ASSERT cannot be used in a
// function that returns a value.
double lengthOf(const std::string& resourcePath) {
    std::string error;
    const std::string file = clipfile::resolve(resourcePath, error);
    EXPECT_FALSE(file.empty()) << resourcePath << ": " << error;
    if (file.empty()) return -1;
    const double seconds = clipfile::durationSeconds(file, error);
    EXPECT_GT(seconds, 0) << resourcePath << ": " << error;
    return seconds;
}

TEST_F(ShippedClipsTest, EveryEffectTheGamePlaysIsThereAndShort) {
    // Names without extension: the lookup tries the WAV, then the Ogg.
    const char* effects[] = {"clickSound", "tnt",  "explosionBike", "dieSound1",  "dieSound2", "finished",
                             "BG_bike_gas", "hoo1", "hoo2",          "hoo3",       "hoo4",      "hoo5",
                             "checkPoint",  "woods", "coin",         "bikeEngine"};
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        const double seconds = lengthOf(std::string("Sounds/") + name);
        EXPECT_LT(seconds, 5.0);
    }
}

TEST_F(ShippedClipsTest, EveryTrackRunsHalfAMinuteBeforeItLoops) {
    const char* tracks[] = {"BG_intro1",  "BG_intro2",  "BGingame_1", "BGingame_2",
                            "BGingame_3", "BGingame_4", "BGingame_5", "BGingame_6"};
    for (const char* name : tracks) {
        SCOPED_TRACE(name);
        EXPECT_GE(lengthOf(std::string("Music/") + name), 30.0);
    }
}

// 16-bit PCM effects: the loudest sample near -1 dBFS and none pinned at full scale.
TEST_F(ShippedClipsTest, EffectsPeakBelowFullScale) {
    namespace fs = std::filesystem;
    // Keeps the test from passing when the folder holds no WAV files at all.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MOTOFLIP_SOURCE_ASSETS) / "Sounds")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t data = bytes.find("data");
        ASSERT_NE(data, std::string::npos);
        // Bits per sample sit at byte 34 when the format chunk comes first: 12 + 8 + 14. The value
        // 16 is stored low byte first, and the explicit length keeps its zero byte.
        ASSERT_EQ(bytes.substr(34, 2), std::string("\x10\0", 2)) << "16-bit samples";
        int peak = 0;
        // Starts past the data tag and its 4-byte size. The at + 1 test drops an odd last byte.
        for (size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
            // Low byte first. Going through uint8_t stops a negative char from filling the high
            // bits: bytes 00 80 give 0x8000, which is -32768.
            const int16_t s = int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8);
            peak = std::max(peak, std::abs(int(s)));
        }
        // Full scale, 32768, is 0 dB. The limits below admit peaks from about 23200 to 30900, and
        // a silent file gives minus infinity and fails the lower one.
        const double peakDb = 20 * std::log10(peak / 32768.0);
        EXPECT_LT(peakDb, -0.5);
        EXPECT_GT(peakDb, -3.0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace engine
