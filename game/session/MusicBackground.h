#pragma once
// The game's music and most of its sound effects. Lives in the start scene, survives every scene
// load, and keeps its one instance; a second copy (the start scene loaded again) removes itself.
// Five players, each for a fixed group of sounds; the stored switches muteMusic and muteSound
// apply to them at launch, at each level start and from the switches.
//
// What the start scene wires:
//   musicSound, otherSound, bikeSound, bikeSoundPlus, finishSound
//       AudioSource of each player, best on a child object of that same name (the play history
//       names the player's object). playOnAwake false. A player that is not wired is looked for
//       as a child of that name, else made as one (with an error in the log).
//   BG_intro1, BG_intro2, BGingame_1 ... BGingame_6, clickSound, tnt, explosionBike, dieSound1,
//   dieSound2, finished, BG_bike_gas, hoo1 ... hoo5, checkPoint, woods, coin
//       clip resource paths; the defaults name the files under assets/Music and assets/Sounds.
// The music player always loops.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class AudioSource;
}

namespace game {

class MusicBackground : public engine::Component {
public:
    static engine::Ref<MusicBackground> instance;

    engine::Ref<engine::AudioSource> musicSound;     // music
    engine::Ref<engine::AudioSource> otherSound;     // button clicks
    engine::Ref<engine::AudioSource> bikeSound;      // engine start, death cries, coin count
    engine::Ref<engine::AudioSource> bikeSoundPlus;  // explosions, checkpoint, mid-air shouts
    engine::Ref<engine::AudioSource> finishSound;    // finish and ladder sounds

    std::string BG_intro1 = "Music/BG_intro1", BG_intro2 = "Music/BG_intro2";
    std::string BGingame_1 = "Music/BGingame_1", BGingame_2 = "Music/BGingame_2", BGingame_3 = "Music/BGingame_3",
                BGingame_4 = "Music/BGingame_4", BGingame_5 = "Music/BGingame_5", BGingame_6 = "Music/BGingame_6";
    std::string clickSound = "Sounds/clickSound", tnt = "Sounds/tnt", explosionBike = "Sounds/explosionBike";
    std::string dieSound1 = "Sounds/dieSound1", dieSound2 = "Sounds/dieSound2", finished = "Sounds/finished";
    std::string BG_bike_gas = "Sounds/BG_bike_gas";
    std::string hoo1 = "Sounds/hoo1", hoo2 = "Sounds/hoo2", hoo3 = "Sounds/hoo3", hoo4 = "Sounds/hoo4",
                hoo5 = "Sounds/hoo5";
    std::string checkPoint = "Sounds/checkPoint", woods = "Sounds/woods", coin = "Sounds/coin";

    // The last choices.
    std::string BG_intro, BG_ingame, dieSound, hoo;
    // The engine-start sound was played less than 2 seconds ago.
    bool SoundGaxPlaying = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void playbtClickSound();
    void playTNTSound();
    void setBG_ingame();
    void playSoundDie();
    void MuteMusic(bool mute);
    void MuteSoundFX(bool mute);
    void setSoundStart();
    void playFinishSound();
    void playBG_bikeGas();
    void playSoundHoo();
    void PlaySoundCheckPoint();
    void PlaySoundWoods();
    void PlaySoundCoin();
    void setMusic(const std::string& clip);
    void setMusicIntro();
    void randomBG_Intro();
    void randomBG_musicIngame();
    void MuteBike();
    // Loads the sound effects ahead of a ride, so that none is read from its file mid-ride.
    void loadEffects();

    // Delayed calls.
    void SetPlaySoundGax();
    void DelayMute();

    // Content binds operations with an int; the mute switches take 1 or 0 that way.
    void MuteMusicValue(int mute) { MuteMusic(mute != 0); }
    void MuteSoundFXValue(int mute) { MuteSoundFX(mute != 0); }

private:
    engine::Sequence waitPlaySoundEX();
    void ensurePlayers();
    bool duplicate_ = false;
};

}  // namespace game
