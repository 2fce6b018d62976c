// Which mixer a world gets: silent when asked (headless runs), silent with one log line when no
// device opens, and the SDL_mixer backend on a device (the dummy driver stands in for one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/SoundFiles.h"

namespace engine {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before setenv(), which may invalidate the pointer getenv() returned.
    // The name is kept as a pointer, so it must outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed, not left empty. Tests declare this object
    // ahead of the worlds that depend on it, so it is undone after they close.
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Tells a variable that was unset from one that was set to an empty value.
    bool had_ = false;
    std::string old_;
};

// Leaves the choice of mixer to each test, unlike a fixture that sets silence up front. TearDown()
// clears the silent switch in case a test left it on.
class MixerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        previousRoot_ = Content::assetRoot();
        Content::setAssetRoot(assets_.path());
        assets_.write("Sounds/long.wav", test::makeWav({22050, 1, 16, 44100}));  // 2 s
    }
    void TearDown() override {
        AudioModule::useSilent(false);
        Content::setAssetRoot(previousRoot_);
        log::setQuiet(false);
    }
    test::AssetDir assets_;
    std::string previousRoot_;
};

TEST_F(MixerChoiceTest, HeadlessRunsAreSilentWithoutTryingTheDevice) {
    // A driver that can open, so silence here comes from the request and not from a failure.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    log::Capture capture;
    AudioModule::useSilent(true);
    World world;
    EXPECT_TRUE(world.module<AudioModule>().silent());
    EXPECT_FALSE(capture.contains("no sound device"));

    // With the switch off again, the environment variable alone must silence the second world.
    AudioModule::useSilent(false);
    ScopedEnv setting("MOTOFLIP_SILENT_AUDIO", "1");
    World other;
    EXPECT_TRUE(other.module<AudioModule>().silent());
}

TEST_F(MixerChoiceTest, NoDeviceMeansSilentWithOneLogLine) {
    // SDL has no driver of this name, so opening the device fails.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    log::Capture capture;
    World world;
    AudioModule& audio = world.module<AudioModule>();
    EXPECT_TRUE(audio.silent());
    int lines = 0;
    // Both halves of the message must be on one line; the reason SDL gives between them is left
    // open.
    for (const auto& line : capture.lines())
        if (line.find("no sound device (SDL: ") != std::string::npos && line.find("): running silent") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);

    // Still a full player.
    AudioSource* s = world.createObject("Player")->addComponent<AudioSource>();
    s->setClip("Sounds/long");
    s->play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(MixerChoiceTest, TheSdlMixerPlaysPausesAndStops) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    World world;
    AudioModule& audio = world.module<AudioModule>();
    // Skipped, not failed, where even the dummy driver is unavailable: the checks below need the
    // real backend.
    if (audio.silent()) GTEST_SKIP() << "SDL_mixer would not open the dummy driver here";
    EXPECT_STREQ(audio.backendName(), "SDL_mixer");

    AudioSource* s = world.createObject("Player")->addComponent<AudioSource>();
    s->setClip("Sounds/long");
    s->setLoop(true);
    s->play();
    // The 2 s clip again, so the one-shot does not run out while the checks are made.
    s->playOneShot("Sounds/long", 0.5f);
    EXPECT_NEAR(audio.clipSeconds(audio.clip("Sounds/long")), 2.0, 0.01);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    s->setVolume(0.5f);
    // SDL_mixer keeps volumes as whole steps up to 128, so the level read back may be slightly
    // off.
    EXPECT_NEAR(s->heardVolume(), 0.5f, 0.01f);
    s->setMute(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->heardVolume(), 0.0f);
    s->pause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    // The clip and the one-shot. Pausing, resuming and stopping add no records.
    EXPECT_EQ(audio.history().size(), 2u);

    // A second world shares the device; closing it leaves the first one playing.
    {
        World second;
        ASSERT_FALSE(second.module<AudioModule>().silent());
        AudioSource* t = second.createObject("Second")->addComponent<AudioSource>();
        t->setClip("Sounds/long");
        t->play();
        EXPECT_TRUE(t->isPlaying());
        // The first source was stopped above, so it is started again while both worlds are open;
        // the check after the block then shows that the second world's closing did not cut it off.
        s->play();
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(MixerChoiceTest, ADeviceOpenedAheadGoesToTheNextModuleAndAFailureIsReportedByIt) {
    {
        // Set before the early opening, which is the call that picks the driver. The block closes
        // both worlds, and with them their use of the device, before the failing half begins.
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        AudioModule::openDeviceEarly();
        World world;
        AudioModule& audio = world.module<AudioModule>();
        // Leaves the whole test, so the failing half below is skipped as well.
        if (audio.silent()) GTEST_SKIP() << "SDL_mixer would not open the dummy driver here";
        EXPECT_STREQ(audio.backendName(), "SDL_mixer");
        AudioSource* s = world.createObject("Player")->addComponent<AudioSource>();
        s->setClip("Sounds/long");
        s->play();
        EXPECT_TRUE(s->isPlaying());
        // Opening ahead once a module has its device does nothing; the next module opens its own.
        AudioModule::openDeviceEarly();
        World second;
        EXPECT_FALSE(second.module<AudioModule>().silent());
    }
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioModule::openDeviceEarly();
    // Starts after the failed early opening, so the line found below must have been written when
    // the module was made.
    log::Capture capture;
    World failed;
    EXPECT_TRUE(failed.module<AudioModule>().silent());
    EXPECT_TRUE(capture.contains("no sound device (SDL: "));
    // The next module tries the device again, here in vain too.
    World again;
    EXPECT_TRUE(again.module<AudioModule>().silent());
    int lines = 0;
    // Each comparison adds 0 or 1, which counts the matching lines.
    for (const auto& line : capture.lines()) lines += line.find("no sound device") != std::string::npos;
    // One from each world: the failed early opening is reported once, and the second attempt
    // reports its own.
    EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace engine
