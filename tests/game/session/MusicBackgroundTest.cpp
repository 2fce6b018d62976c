// MusicBackground on the silent mixer: which player plays each sound and how, the random
// choices, the launch under the stored switches, the in-game track across level loads, the death
// volume, the effect mute in and out of the start scene, and the engine-start guard.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/ClipFile.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/save/Data.h"
#include "tests/game/session/MusicFixture.h"

namespace game::test {
namespace {

using Clips = std::set<std::string, std::less<>>;

const Clips kIntros = {"Music/BG_intro1", "Music/BG_intro2"};
const Clips kInGame = {"Music/BGingame_1", "Music/BGingame_2", "Music/BGingame_3",
                       "Music/BGingame_4", "Music/BGingame_5", "Music/BGingame_6"};
const Clips kCries = {"Sounds/dieSound1", "Sounds/dieSound2"};
const Clips kShouts = {"Sounds/hoo1", "Sounds/hoo2", "Sounds/hoo3", "Sounds/hoo4", "Sounds/hoo5"};

int musicObjects(engine::World& world) {
    int n = 0;
    for (engine::Object* root : world.roots()) n += root->getComponent<MusicBackground>() && !root->isDestroyed();
    return n;
}

TEST_F(MusicTest, LaunchPlaysAnIntroUnderTheStoredSwitches) {
    struct Case {
        bool muteMusic, muteSound;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(engine::concat("muteMusic ", c.muteMusic, " muteSound ", c.muteSound));
        freshStore();
        Data::muteMusic(c.muteMusic);
        Data::muteSound(c.muteSound);
        launch();

        ASSERT_EQ(plays().size(), 1u);
        const engine::PlayRecord& intro = plays()[0];
        EXPECT_EQ(intro.source, "musicSound");
        EXPECT_TRUE(kIntros.count(intro.clip)) << intro.clip;
        EXPECT_FALSE(intro.oneShot);
        EXPECT_FLOAT_EQ(intro.volume, 1);
        EXPECT_EQ(music().BG_intro, intro.clip);
        EXPECT_TRUE(player("musicSound").loop());
        EXPECT_EQ(player("musicSound").mute(), c.muteMusic);
        EXPECT_EQ(player("otherSound").mute(), c.muteSound);

        // Switching music on is heard where the track has got to: no new start.
        frame(30);
        music().MuteMusic(false);
        EXPECT_FALSE(player("musicSound").mute());
        EXPECT_TRUE(player("musicSound").isPlaying());
        EXPECT_EQ(plays().size(), 1u);
    }
}

TEST_F(MusicTest, EachSoundGoesToItsPlayer) {
    struct Case {
        const char* operation;
        const char* player;
        Clips clips;
        bool once;  // on top of the player's own clip rather than as it
    };
    const Case cases[] = {
        {"playbtClickSound", "otherSound", {"Sounds/clickSound"}, false},
        {"playTNTSound", "bikeSoundPlus", {"Sounds/tnt"}, false},
        {"PlaySoundCheckPoint", "bikeSoundPlus", {"Sounds/checkPoint"}, false},
        {"playSoundHoo", "bikeSoundPlus", kShouts, true},
        {"playFinishSound", "finishSound", {"Sounds/finished"}, true},
        {"PlaySoundWoods", "finishSound", {"Sounds/woods"}, false},
        {"playBG_bikeGas", "bikeSound", {"Sounds/BG_bike_gas"}, true},
        {"PlaySoundCoin", "bikeSound", {"Sounds/coin"}, false},
        {"playSoundDie", "bikeSound", kCries, true},
        {"setBG_ingame", "musicSound", kInGame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        launch();
        load(1);
        engine::AudioSource& source = player(c.player);
        const std::string before = source.clip();
        audio().clearHistory();

        std::string error;
        ASSERT_TRUE(engine::Registry::instance().call(music(), c.operation, {}, &error)) << error;
        ASSERT_EQ(plays().size(), 1u);
        EXPECT_EQ(plays()[0].source, c.player);
        EXPECT_TRUE(c.clips.count(plays()[0].clip)) << plays()[0].clip;
        EXPECT_EQ(plays()[0].oneShot, c.once);
        EXPECT_EQ(source.clip(), c.once ? before : plays()[0].clip);
    }
}

TEST_F(MusicTest, PlaysReplacesThePlayersClipAndOnceGoesOnTop) {
    launch();
    load(1);
    music().PlaySoundWoods();
    music().playFinishSound();
    engine::AudioSource& finish = player("finishSound");
    EXPECT_EQ(finish.clip(), "Sounds/woods");
    EXPECT_TRUE(finish.isPlaying());
    EXPECT_EQ(finish.oneShotsPlaying(), 1);

    // A shout on top goes on when the checkpoint replaces the explosion as the player's clip.
    music().playTNTSound();
    music().playSoundHoo();
    music().PlaySoundCheckPoint();
    engine::AudioSource& plus = player("bikeSoundPlus");
    EXPECT_EQ(plus.clip(), "Sounds/checkPoint");
    EXPECT_TRUE(plus.isPlaying());
    EXPECT_EQ(plus.oneShotsPlaying(), 1);
}

// The draws are 1..N with the upper bound excluded from the range: every clip of a set comes up,
// the last one included, and nothing else does.
TEST_F(MusicTest, RandomChoicesReachEveryClipOfTheirSet) {
    struct Case {
        const char* name;
        std::function<void(MusicBackground&)> draw;
        std::function<std::string(MusicBackground&)> chosen;
        Clips clips;
    };
    const Case cases[] = {
        {"intro", [](MusicBackground& m) { m.randomBG_Intro(); }, [](MusicBackground& m) { return m.BG_intro; }, kIntros},
        {"in-game", [](MusicBackground& m) { m.randomBG_musicIngame(); }, [](MusicBackground& m) { return m.BG_ingame; },
         kInGame},
        {"death cry", [](MusicBackground& m) { m.playSoundDie(); }, [](MusicBackground& m) { return m.dieSound; }, kCries},
        {"shout", [](MusicBackground& m) { m.playSoundHoo(); }, [](MusicBackground& m) { return m.hoo; }, kShouts},
    };
    launch(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clips seen;
        for (int i = 0; i < 300; ++i) {
            c.draw(music());
            seen.insert(c.chosen(music()));
        }
        EXPECT_EQ(seen, c.clips);
    }
}

TEST_F(MusicTest, InGameTrackPlaysOnAcrossLevelLoadsAndStartScenes) {
    launch();
    load(1);
    music().setBG_ingame();
    const std::string track = music().BG_ingame;
    ASSERT_TRUE(kInGame.count(track)) << track;
    ASSERT_EQ(plays().back().clip, track);
    EXPECT_FLOAT_EQ(plays().back().volume, 0.5f);
    audio().clearHistory();

    for (int level = 0; level < 2; ++level) {
        load(1);
        music().setBG_ingame();
    }
    // Back in the start scene its new copy of the music object removes itself; the intro is not
    // chosen again and the track goes on.
    const MusicBackground* kept = MusicBackground::instance.get();
    load(0);
    frame();
    EXPECT_EQ(MusicBackground::instance.get(), kept);
    EXPECT_EQ(musicObjects(*world_), 1);
    load(1);
    music().setBG_ingame();

    EXPECT_TRUE(plays().empty()) << plays().front().clip;
    EXPECT_EQ(music().BG_ingame, track);
    EXPECT_EQ(player("musicSound").clip(), track);
    EXPECT_TRUE(player("musicSound").isPlaying());
    EXPECT_FLOAT_EQ(player("musicSound").volume(), 0.5f);
}

TEST_F(MusicTest, DeathLowersTheMusicUntilANewTrackStarts) {
    launch();
    load(1);
    music().setBG_ingame();
    audio().clearHistory();

    music().playSoundDie();
    EXPECT_FLOAT_EQ(player("musicSound").volume(), 0.25f);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].source, "bikeSound");
    EXPECT_EQ(plays()[0].clip, music().dieSound);

    advance(0.45f);
    EXPECT_EQ(plays().size(), 1u);
    advance(0.1f);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].source, "bikeSoundPlus");
    EXPECT_EQ(plays()[1].clip, "Sounds/explosionBike");
    EXPECT_TRUE(plays()[1].oneShot);

    // The revive and the next levels keep the track, and with it the lowered volume.
    for (int level = 0; level < 2; ++level) {
        load(1);
        music().setBG_ingame();
        EXPECT_FLOAT_EQ(player("musicSound").volume(), 0.25f);
    }
    // Only a newly drawn track brings the music back up.
    music().setMusic("Music/BG_intro1");
    EXPECT_FALSE(player("musicSound").isPlaying());
    music().setBG_ingame();
    EXPECT_FLOAT_EQ(player("musicSound").volume(), 0.5f);
    EXPECT_TRUE(player("musicSound").isPlaying());
}

TEST_F(MusicTest, EffectMuteReachesTheGameplayPlayersOnlyOutsideTheStartScene) {
    const std::vector<std::string> gameplay = {"bikeSound", "bikeSoundPlus", "finishSound"};
    auto expectGameplayMuted = [&](bool muted) {
        for (const std::string& name : gameplay) EXPECT_EQ(player(name).mute(), muted) << name;
    };
    launch();
    load(1);
    music().MuteSoundFX(true);
    EXPECT_TRUE(player("otherSound").mute());
    expectGameplayMuted(true);

    // Sound off on the pause panel: clicks, engine start, checkpoint and finish go unheard.
    audio().clearHistory();
    music().playbtClickSound();
    music().playBG_bikeGas();
    music().PlaySoundCheckPoint();
    music().playFinishSound();
    ASSERT_EQ(plays().size(), 4u);
    for (const engine::PlayRecord& play : plays()) EXPECT_TRUE(play.muted) << play.clip;

    music().MuteSoundFX(false);
    EXPECT_FALSE(player("otherSound").mute());
    expectGameplayMuted(false);

    // Leaving for the start scene silences the gameplay players even with sound on; the start
    // scene's switch then reaches the clicks only.
    music().setSoundStart();
    EXPECT_FALSE(player("otherSound").mute());
    expectGameplayMuted(true);
    load(0);
    music().MuteSoundFX(false);
    EXPECT_FALSE(player("otherSound").mute());
    expectGameplayMuted(true);

    // The next level start sets them again.
    load(1);
    music().MuteSoundFX(false);
    expectGameplayMuted(false);

    // Nor does the start scene's switch silence gameplay players that are on.
    load(0);
    music().MuteSoundFX(true);
    EXPECT_TRUE(player("otherSound").mute());
    expectGameplayMuted(false);
}

TEST_F(MusicTest, EngineStartPlaysOnceInTwoSeconds) {
    launch();
    load(1);
    audio().clearHistory();
    auto gasPlays = [&] {
        int n = 0;
        for (const engine::PlayRecord& play : plays()) n += play.clip == "Sounds/BG_bike_gas";
        return n;
    };
    music().playBG_bikeGas();
    advance(1.0f);
    music().playBG_bikeGas();
    advance(0.9f);
    music().playBG_bikeGas();
    EXPECT_EQ(gasPlays(), 1);
    EXPECT_TRUE(music().SoundGaxPlaying);

    // The guard runs on game time: a pause holds it.
    world_->setTimeScale(0);
    advance(1.0f);
    EXPECT_TRUE(music().SoundGaxPlaying);
    world_->setTimeScale(1);

    advance(0.15f);
    EXPECT_FALSE(music().SoundGaxPlaying);
    music().playBG_bikeGas();
    EXPECT_EQ(gasPlays(), 2);
}

TEST_F(MusicTest, MuteBikePausesTheBikePlayerAfterASecond) {
    launch();
    load(1);
    music().PlaySoundCoin();
    music().MuteBike();
    advance(0.9f);
    EXPECT_TRUE(player("bikeSound").isPlaying());
    advance(0.15f);
    EXPECT_TRUE(player("bikeSound").isPaused());
}

TEST_F(MusicTest, UnwiredPlayersAreMadeAndNamed) {
    engine::log::Capture log;
    engine::WorldSettings settings;
    world_ = std::make_unique<engine::World>(settings);
    world_->registerScene(0, "Start", [](engine::World& w) { w.createObject("Music")->addComponent<MusicBackground>(); });
    world_->loadSceneNow(0);
    frame();
    EXPECT_TRUE(log.contains("field bikeSoundPlus"));
    audio().clearHistory();
    music().PlaySoundCheckPoint();
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].source, "bikeSoundPlus");
}

// The clip names the component plays by default are files the game ships (soundgen's output).
TEST(MusicClips, EveryDefaultClipIsAShippedFile) {
    const std::string previousRoot = engine::Content::assetRoot();
    engine::Content::setAssetRoot(MOTOFLIP_SOURCE_ASSETS);
    const engine::TypeInfo* type = engine::Registry::instance().find("MusicBackground");
    ASSERT_NE(type, nullptr);
    MusicBackground defaults;
    int clips = 0;
    for (const engine::FieldInfo& field : type->fields) {
        if (field.kind != engine::FieldKind::String) continue;
        const std::string path = field.get(defaults).get<std::string>();
        if (path.empty()) continue;  // the last choices start empty
        ++clips;
        std::string error;
        EXPECT_FALSE(engine::clipfile::resolve(path, error).empty()) << field.name << ": " << error;
    }
    EXPECT_EQ(clips, 23);
    engine::Content::setAssetRoot(previousRoot);
}

}  // namespace
}  // namespace game::test
