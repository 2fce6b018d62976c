// Audio sources on the silent mixer: what is playing after play, playOneShot, mute, pause,
// stop, loop and destruction, what the history records, and how bad clips and values are met.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/SoundFiles.h"

namespace engine {
namespace {

// Each test gets its own world on the silent mixer, and clip time moves as advance() runs frames,
// so lengths can be checked without waiting for them. log::Capture still sees lines while the log
// is set quiet.
class AudioSourceTest : public ::testing::Test {
protected:
    // The silent switch and the asset root are static settings, so both are in place before the
    // world is made and before source() names a clip. The old root is kept for TearDown().
    void SetUp() override {
        log::setQuiet(true);
        AudioModule::useSilent(true);
        previousRoot_ = Content::assetRoot();
        Content::setAssetRoot(assets_.path());
        assets_.write("Sounds/beep.wav", test::makeWav({22050, 1, 16, 11025}));   // 0.5 s
        assets_.write("Sounds/long.wav", test::makeWav({22050, 1, 16, 44100}));   // 2 s
        // Opens with RIFF but has no WAVE tag at byte 8, so it is found as a file and then refused
        // when read.
        assets_.write("Sounds/broken.wav", "RIFF....not really");
        world_ = std::make_unique<World>();
        player_ = source("Player");
    }
    // The world goes first, while the asset root and the silent switch it was built under still
    // hold. The folder itself goes later, with the fixture's members.
    void TearDown() override {
        world_.reset();
        Content::setAssetRoot(previousRoot_);
        AudioModule::useSilent(false);
        log::setQuiet(false);
    }

    // The returned source belongs to its object in the world, so callers must not delete it.
    // Setting the clip on the already active object starts nothing, which lets the tests count
    // history from their own first play().
    AudioSource* source(const std::string& name, const std::string& clip = "Sounds/long") {
        Object* o = world_->createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->setClip(clip);
        return s;
    }
    // Runs whole frames of 0.05 s, so 0.3 takes six and a length between steps is rounded up. The
    // 1e-9 keeps a rounding error in the sum from adding one frame too many.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world_->frame(0.05f);
    }
    AudioModule& audio() { return world_->module<AudioModule>(); }

    test::AssetDir assets_;
    std::string previousRoot_;
    std::unique_ptr<World> world_;
    // Owned by world_: dangling once the world is reset or the player's object is destroyed.
    AudioSource* player_ = nullptr;
};

TEST_F(AudioSourceTest, PlayLastsTheClipLengthAndIsRecorded) {
    ASSERT_TRUE(audio().silent());
    player_->setClip("Sounds/beep");
    player_->setVolume(0.5f);
    // Time passes before the play so that the record's realtime has something other than zero to
    // show.
    advance(0.3);
    player_->play();
    EXPECT_TRUE(player_->isPlaying());
    advance(0.4);
    EXPECT_TRUE(player_->isPlaying());
    // 0.6 s since play(), past the 0.5 s clip.
    advance(0.2);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(audio().playingChannels(), 0);

    // ASSERT rather than EXPECT: with no record, the index below would read past the end.
    ASSERT_EQ(audio().history().size(), 1u);
    const PlayRecord& r = audio().history()[0];
    EXPECT_EQ(r.source, "Player");
    EXPECT_EQ(r.clip, "Sounds/beep");
    EXPECT_FALSE(r.oneShot);
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_FALSE(r.muted);
    // The frame step is a float, and 0.05f is not exactly 0.05, hence the tolerance.
    EXPECT_NEAR(r.realtime, 0.3, 1e-6);
    // Comes after the last use of r, which refers to a record this call removes.
    audio().clearHistory();
    EXPECT_TRUE(audio().history().empty());
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStopped) {
    player_->setClip("Sounds/beep");
    player_->setLoop(true);
    player_->play();
    // More than three passes of the 0.5 s clip, so it can still be playing here only because it
    // loops.
    advance(1.7);
    EXPECT_TRUE(player_->isPlaying());
    player_->stop();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_FALSE(player_->isPaused());
    // Loop is taken at play(): switching it off lets the current play run on as a loop.
    player_->setLoop(false);
    player_->play();
    advance(0.6);
    EXPECT_FALSE(player_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopOfTheClip) {
    player_->setVolume(0.8f);
    player_->play();                                // 2 s
    advance(0.5);
    player_->playOneShot("Sounds/beep", 0.5f);      // 0.5 s, on its own channel
    player_->playOneShot("Sounds/beep");
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(player_->clip(), "Sounds/long");
    EXPECT_EQ(player_->oneShotsPlaying(), 2);
    EXPECT_EQ(audio().playingChannels(), 3);

    // play() restarts the clip; the sounds on top go on.
    advance(0.2);
    // The clip is 0.7 s in and the two one-shots 0.2 s. Only the clip goes back to its start.
    player_->play();
    EXPECT_EQ(player_->oneShotsPlaying(), 2);
    // Takes the one-shots to 0.6 s, past their 0.5 s, and the restarted clip to 0.4 s.
    advance(0.4);
    EXPECT_EQ(player_->oneShotsPlaying(), 0);
    EXPECT_TRUE(player_->isPlaying());
    advance(1.5);  // 1.9 s since the restart
    // Had play() not gone back to the start, the 2 s clip would have ended 1.3 s after that call.
    EXPECT_TRUE(player_->isPlaying());
    advance(0.2);
    EXPECT_FALSE(player_->isPlaying());

    const auto& h = audio().history();
    // In order of starting: the clip, the two one-shots, the restart. The restart is a record of
    // its own.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_TRUE(h[1].oneShot);
    EXPECT_EQ(h[1].clip, "Sounds/beep");
    EXPECT_FLOAT_EQ(h[1].volume, 0.4f);  // source volume times the scale
    // Without a scale argument the one-shot takes the source's volume unchanged.
    EXPECT_FLOAT_EQ(h[2].volume, 0.8f);
    EXPECT_FALSE(h[3].oneShot);
}

TEST_F(AudioSourceTest, FinishedOneShotChannelsAreReused) {
    for (int i = 0; i < 20; ++i) {
        player_->playOneShot("Sounds/beep");
        // 0.6 s outlasts the 0.5 s sound, so each one-shot is over before the next begins.
        advance(0.6);
    }
    EXPECT_EQ(player_->oneShotsPlaying(), 0);
    // No frame runs between these, so none can end by itself: four of the twelve are cut to keep
    // to eight.
    for (int i = 0; i < 12; ++i) player_->playOneShot("Sounds/beep");
    EXPECT_EQ(player_->oneShotsPlaying(), 8);  // the oldest make way beyond eight at once
    // History counts starts, 20 + 12, and keeps the records of the four that were cut off.
    EXPECT_EQ(audio().history().size(), 32u);
}

TEST_F(AudioSourceTest, AMutedSourcePlaysOnUnheard) {
    player_->setVolume(0.8f);
    player_->play();
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.8f);
    player_->setMute(true);
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.0f);
    player_->playOneShot("Sounds/beep");
    // The one-shot ends in this second; the clip is then halfway through its 2 s.
    advance(1.0);
    EXPECT_TRUE(player_->isPlaying());
    player_->setMute(false);  // heard again where the sound has got to, not from the start
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.8f);
    // The master volume and mute act on top, and give the source's own level back.
    audio().setMasterVolume(0.5f);
    // Levels multiply: 0.8 from the source times 0.5 from the master.
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.4f);
    audio().setMasterMute(true);
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.0f);
    audio().setMasterMute(false);
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.4f);
    audio().setMasterVolume(1.0f);
    // 2.1 s since play(). The clip ends on time, so the muted stretch counted as playing time.
    advance(1.1);
    EXPECT_FALSE(player_->isPlaying());
    // heardVolume() is zero when nothing plays, although the source's volume is still 0.8.
    EXPECT_FLOAT_EQ(player_->heardVolume(), 0.0f);

    const auto& h = audio().history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_FALSE(h[0].muted);
    // The flag is taken when the sound starts: unmuting later does not change the one-shot's
    // record, nor does the later mute change the clip's.
    EXPECT_TRUE(h[1].muted);

    // Muted before it starts: the play is recorded as muted, and the state is the same.
    player_->setMute(true);
    player_->play();
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_TRUE(audio().history().back().muted);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    player_->play();                            // 2 s
    player_->playOneShot("Sounds/beep");        // 0.5 s
    advance(0.3);
    player_->pause();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_TRUE(player_->isPaused());
    // Held one-shots do not count as playing, though they are kept for unPause().
    EXPECT_EQ(player_->oneShotsPlaying(), 0);
    // Longer than either sound, so both would be over if the clock ran during a pause.
    advance(5.0);
    EXPECT_TRUE(player_->isPaused());
    player_->unPause();
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(player_->oneShotsPlaying(), 1);
    advance(0.3);  // 0.6 s played: the one-shot is over, the clip is not
    EXPECT_EQ(player_->oneShotsPlaying(), 0);
    advance(1.3);  // 1.9 s played
    EXPECT_TRUE(player_->isPlaying());
    // 2.1 s played, not counting the 5 s pause. A clip that runs out leaves the source neither
    // playing nor paused.
    advance(0.2);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_FALSE(player_->isPaused());

    // Pausing what does not play holds nothing: unPause starts nothing.
    player_->pause();
    player_->unPause();
    EXPECT_FALSE(player_->isPlaying());
    // Pause, then stop: stopped, not paused.
    player_->play();
    player_->pause();
    // stop() drops the held place as well, which is why the unPause() after it has nothing to
    // resume.
    player_->stop();
    EXPECT_FALSE(player_->isPaused());
    player_->unPause();
    EXPECT_FALSE(player_->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheSoundsOnTop) {
    player_->play();
    player_->playOneShot("Sounds/beep");
    player_->stop();
    // No frame is run before these checks: stop() must take effect at once, not at the next
    // update.
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->oneShotsPlaying(), 0);
    EXPECT_EQ(audio().playingChannels(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    player_->play();
    player_->playOneShot("Sounds/beep");
    // A different clip ends the main sound at once. The one-shot has its own channel and is left
    // alone.
    player_->setClip("Sounds/beep");
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->oneShotsPlaying(), 1);
    player_->setClip("Sounds/beep");  // the same clip: nothing changes
    player_->play();
    // Setting the clip it already has must not interrupt a running play.
    player_->setClip("Sounds/beep");
    EXPECT_TRUE(player_->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingOrDisablingASourceSilencesIt) {
    AudioSource* other = source("Other");
    player_->play();
    player_->playOneShot("Sounds/beep");
    other->setLoop(true);
    other->play();
    // The player's clip, its one-shot and the other source's loop.
    EXPECT_EQ(audio().playingChannels(), 3);

    world_->destroy(&player_->object());
    // The channels are checked after a frame has run. At 0.01 s it is far too short for either of
    // the player's sounds to end by itself. player_ must not be used from here on.
    world_->frame(0.01f);
    EXPECT_EQ(audio().playingChannels(), 1);

    // Deactivating needs no frame: the channel is free as soon as the call returns.
    other->object().setActive(false);
    EXPECT_EQ(audio().playingChannels(), 0);
    // Destroying a source of an inactive object frees its channels too; new sources get them.
    world_->destroy(&other->object());
    world_->frame(0.01f);
    for (int i = 0; i < 300; ++i) {  // more sources, one after the other, than the mixer has channels
        AudioSource* s = source(concat("S", i), "Sounds/beep");
        s->play();
        EXPECT_TRUE(s->isPlaying()) << i;
        // The check above comes first because s is gone once the destruction has been carried out.
        world_->destroy(&s->object());
        world_->frame(0.01f);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    Object* o = world_->createObject("Music");
    // Inactive before the component is added, so clip and loop are set by the time the source is
    // first enabled. playOnAwake is left at its default, which this test expects to be on.
    o->setActive(false);
    auto* music = o->addComponent<AudioSource>();
    music->setClip("Sounds/beep");
    music->setLoop(true);
    EXPECT_FALSE(music->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(music->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(music->isPlaying());

    Object* quiet = world_->createObject("Quiet");
    quiet->setActive(false);
    auto* q = quiet->addComponent<AudioSource>();
    // Cleared before the object is activated, since activation is the moment that reads it.
    q->playOnAwake = false;
    q->setClip("Sounds/beep");
    quiet->setActive(true);
    EXPECT_FALSE(q->isPlaying());
}

TEST_F(AudioSourceTest, MissingOrBrokenClipsPlayNothingAndSaySoOnce) {
    struct Case {
        const char* clip;
        const char* inLog;
    };
    const Case cases[] = {
        {"Sounds/nothing", "Sounds/nothing"},
        {"Sounds/broken", "not a RIFF/WAVE file"},
        {"../secret", "not a safe resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // A fresh capture for each case, so the count below holds that case's lines alone.
        log::Capture capture;
        player_->setClip(c.clip);
        player_->play();
        player_->play();
        // The third attempt with the same bad clip. The error is expected once over setClip(),
        // both play() calls and this one.
        player_->playOneShot(c.clip);
        EXPECT_FALSE(player_->isPlaying());
        EXPECT_EQ(player_->oneShotsPlaying(), 0);
        int errors = 0;
        // A line counts only if it holds the word error, the clip, the source's name and the
        // reason, so a vaguer message fails the test.
        for (const auto& line : capture.lines())
            if (line.find("error") != std::string::npos && line.find(c.clip) != std::string::npos &&
                line.find("Player") != std::string::npos && line.find(c.inLog) != std::string::npos)
                ++errors;
        EXPECT_EQ(errors, 1);
    }
    // A play that could not start leaves no record.
    EXPECT_TRUE(audio().history().empty());

    // A player without a clip is silent without complaint.
    log::Capture capture;
    player_->setClip("");
    player_->play();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(AudioSourceTest, VolumesAreClampedAndNonNumbersRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set;
        float expected;
    };
    // Order matters: the two refused values must leave the 0.6 set just before them. Infinity is
    // refused like NaN, not clamped to 1.
    const Case cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.6f, 0.6f}, {nan, 0.6f},
                          {std::numeric_limits<float>::infinity(), 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        player_->setVolume(c.set);
        EXPECT_FLOAT_EQ(player_->volume(), c.expected);
    }
    player_->setVolume(0.5f);
    // The scale is clamped to 1 before it multiplies, so this is recorded at 0.5.
    player_->playOneShot("Sounds/beep", 3.0f);
    // Clamped to a scale of 0: it still plays and is recorded, at volume 0.
    player_->playOneShot("Sounds/beep", -1.0f);
    player_->playOneShot("Sounds/beep", nan);  // refused
    const auto& h = audio().history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_FLOAT_EQ(h[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(h[1].volume, 0.0f);

    audio().setMasterVolume(2.0f);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1.0f);
    // Refused, so the master volume stays at the 1 that 2.0 was clamped to.
    audio().setMasterVolume(nan);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, ContentSetsTheFieldsThroughTheSameRules) {
    // The extra braces around the component make an array of one object. Volume 4 is out of range
    // on purpose and must come out as 1, as it would through setVolume().
    nlohmann::json tree = {{"name", "Engine"},
                           {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/beep"}, {"volume", 4},
                                            {"loop", true}, {"playOnAwake", true}}}}};
    Object* o = world_->content().instantiateJson(tree, "test", nullptr);
    ASSERT_NE(o, nullptr);
    auto* engine = o->getComponent<AudioSource>();
    ASSERT_NE(engine, nullptr);
    EXPECT_FLOAT_EQ(engine->volume(), 1.0f);
    EXPECT_TRUE(engine->loop());
    // Nothing here calls play() or runs a frame: playOnAwake has started the clip during
    // instantiation.
    EXPECT_TRUE(engine->isPlaying());
    ASSERT_FALSE(audio().history().empty());
    EXPECT_EQ(audio().history().back().source, "Engine");
}

}  // namespace
}  // namespace engine
