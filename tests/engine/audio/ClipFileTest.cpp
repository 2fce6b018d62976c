// Clip files: lengths read from WAV and Ogg headers (what keeps a silent player "playing" as
// long as a real one), refusals of files that are not sound, and resource path resolution.
#include <gtest/gtest.h>

#include "engine/audio/ClipFile.h"
#include "engine/core/Content.h"
#include "tests/engine/audio/SoundFiles.h"

namespace engine {
namespace {

using test::WavShape;

// A length is frames over sample rate, such as 24000 / 48000 = 0.5 s. Channels and sample width
// only set how many bytes a frame takes.
TEST(ClipFileTest, WavLengthFromTheHeader) {
    struct Case {
        const char* what;
        // Given in the order rate, channels, bits, frames, format, extra chunk, declared frames.
        WavShape shape;
        double seconds;
    };
    // The file cut short declares 44100 frames, 2 s, but holds 11025, so the bytes present decide:
    // 0.5 s. Empty data is a valid length of zero, not a refusal.
    const Case cases[] = {
        {"mono 16-bit", {22050, 1, 16, 11025}, 0.5},
        {"stereo 16-bit at 44.1 kHz", {44100, 2, 16, 44100}, 1.0},
        {"8-bit", {8000, 1, 8, 2000}, 0.25},
        {"32-bit float", {48000, 2, 32, 24000, 3}, 0.5},
        {"odd chunk before the format", {22050, 1, 16, 22050, 1, true}, 1.0},
        {"cut short: plays what it holds", {22050, 1, 16, 11025, 1, false, 44100}, 0.5},
        {"empty data", {22050, 1, 16, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_NEAR(clipfile::wavDuration(test::makeWav(c.shape), error), c.seconds, 1e-9) << error;
    }
}

TEST(ClipFileTest, FilesThatAreNotSoundAreRefusedWithAReason) {
    std::string wav = test::makeWav({});
    // 12 bytes of RIFF header with the WAVE tag, then 8 of chunk header and 16 of format fields,
    // make 36.
    std::string noData = wav.substr(0, 36);  // RIFF, WAVE and the format chunk only
    // Format 2 instead of 1 (PCM). With 4 bits, makeWav's whole-byte division gives a frame size
    // of 0, so the data chunk is empty too.
    std::string adpcm = test::makeWav({22050, 1, 4, 100, 2});
    // A zero rate has to be refused before it is used as a divisor.
    std::string zeroRate = test::makeWav({0, 1, 16, 100});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The RIFF case gives its length, 12, because the text holds zero bytes that would otherwise
    // end it early.
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a sound file"},
        {"RIFF that is not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12)},
        {"no data chunk", noData},
        {"compressed format", adpcm},
        {"zero sample rate", zeroRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Refusal is a negative length; zero would mean a readable but empty clip.
        EXPECT_LT(clipfile::wavDuration(c.bytes, error), 0);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ClipFileTest, OggLengthFromTheLastPagePosition) {
    const uint32_t serial = 77;
    // The last position over the rate gives the length: 88200 / 44100 = 2 s. The 300-byte packet
    // needs two entries in its page's size table (255 + 45), so a reader must add them up to find
    // the next page.
    std::string vorbis = test::oggPage(serial, 0, test::vorbisHead(44100)) + test::oggPage(serial, 0, "comments") +
                         test::oggPage(serial, 44100, std::string(300, 'a')) +
                         test::oggPage(serial, 88200, std::string(40, 'b'));
    // A last page without a position (-1: no packet ends on it) and a page of another stream
    // are passed over.
    std::string trailing = vorbis + test::oggPage(serial + 1, 999999, "other") + test::oggPage(serial, -1, "cont");
    // (48312 - 312) / 48000 = 1 s.
    std::string opus = test::oggPage(serial, 0, test::opusHead(312)) + test::oggPage(serial, 48312, "audio");
    // Both pages stand at position 0, so there is no sound to measure.
    std::string headersOnly = test::oggPage(serial, 0, test::vorbisHead(44100)) + test::oggPage(serial, 0, "c");
    // The literal is split because the F of FLAC would otherwise be read as another digit of the
    // hex escape.
    std::string flac = test::oggPage(serial, 0, "\x7F" "FLAC....") + test::oggPage(serial, 100, "x");
    struct Case {
        const char* what;
        std::string bytes;
        double seconds;  // negative: refused
    };
    const Case cases[] = {
        {"vorbis", vorbis, 2.0},
        {"vorbis with trailing pages", trailing, 2.0},
        {"opus counts at 48 kHz after the pre-skip", opus, 1.0},
        {"headers only", headersOnly, -1},
        {"another codec", flac, -1},
        {"not ogg", "OggX", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        double seconds = clipfile::oggDuration(c.bytes, error);
        if (c.seconds < 0) {
            EXPECT_LT(seconds, 0);
            EXPECT_FALSE(error.empty());
        } else {
            EXPECT_NEAR(seconds, c.seconds, 1e-9) << error;
        }
    }
}

// The Ogg files hold a single letter: resolve() finds a file by name and does not judge its
// contents.
TEST(ClipFileTest, ResourcePathsFindTheWavThenTheOgg) {
    test::AssetDir assets;
    // The checks below are EXPECTs, which do not leave the test, so the restore at the end is
    // reached even when one fails.
    const std::string previousRoot = Content::assetRoot();
    Content::setAssetRoot(assets.path());
    assets.write("Sounds/both.wav", test::makeWav({}));
    assets.write("Sounds/both.ogg", "x");
    assets.write("Music/track.ogg", "x");
    struct Case {
        const char* path;
        std::string file;  // empty: refused
    };
    // Where both files exist the WAV wins, and a path may also name its extension. Paths that
    // climb out, start at the root or hold a character like the semicolon give no file.
    const Case cases[] = {
        {"Sounds/both", assets.path() + "/Sounds/both.wav"},
        {"Music/track", assets.path() + "/Music/track.ogg"},
        {"Music/track.ogg", assets.path() + "/Music/track.ogg"},
        {"Sounds/missing", ""},
        {"../Sounds/both", ""},
        {"/etc/passwd", ""},
        {"Sounds/both;rm", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(clipfile::resolve(c.path, error), c.file);
        // The error is set exactly when no file is returned.
        EXPECT_EQ(error.empty(), !c.file.empty()) << error;
    }
    Content::setAssetRoot(previousRoot);
}

}  // namespace
}  // namespace engine
