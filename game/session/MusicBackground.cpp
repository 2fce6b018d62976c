/*
 * Plays the music and sound effects through five AudioSource players held by one object that
 * outlives scene loads. awake settles which object that is and completes its players, then start
 * begins the intro and applies the stored mute switches; setBG_ingame later swaps the intro for a
 * drawn track. The effect methods reach the players through small helpers that skip a null player.
 * Sounds that share a player affect each other: plays replaces that player's clip, while playsOnce
 * adds a sound on top. Short delays run through invoke or a sequence on this same component.
 */
#include "game/session/MusicBackground.h"

#include <array>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/save/Data.h"

namespace game {

engine::Ref<MusicBackground> MusicBackground::instance;

namespace {

constexpr float kIntroVolume = 1.0f;
constexpr float kInGameVolume = 0.5f;
constexpr float kDeathMusicVolume = 0.25f;
constexpr float kExplosionAfterCry = 0.5f;
constexpr float kGasGuardSeconds = 2.0f;
constexpr float kMuteBikeDelay = 1.0f;
constexpr const char* kStartScene = "Start";

// One of `choices`, equally likely: the draw is 1..N (upper bound excluded from the range), the
// clip of that number wins.
template <size_t N>
const std::string& drawOne(const std::array<const std::string*, N>& choices) {
    const int drawn = engine::random().range(1, int(N) + 1);
    // The array dies with the caller's expression, but its pointers lead to the component's own
    // strings, so the returned reference stays good for the caller's copy.
    return *choices[size_t(drawn - 1)];
}

// "Plays": the player's own clip becomes `clip`, started from its beginning.
void plays(engine::AudioSource* player, const std::string& clip) {
    if (!player) return;
    player->setClip(clip);
    player->play();
}

// "Plays once": on top of whatever the player is playing, its own clip untouched.
void playsOnce(engine::AudioSource* player, const std::string& clip) {
    if (player) player->playOneShot(clip);
}

void setMuted(engine::AudioSource* player, bool mute) {
    if (player) player->setMute(mute);
}

}  // namespace

// The first copy to wake becomes the instance; a later one marks itself and asks to be destroyed
// before it touches players or music.
void MusicBackground::awake() {
    if (instance && instance.get() != this) {
        duplicate_ = true;
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
    ensurePlayers();
}

void MusicBackground::onDestroy() {
    // A duplicate going away must not clear the reference to the copy that stays.
    if (instance.get() == this) instance.reset();
}

// Each player by its field, else a child of the field's name, else a new child: a start scene
// that forgot one still plays every sound.
void MusicBackground::ensurePlayers() {
    struct Slot {
        const char* name;
        engine::Ref<engine::AudioSource> MusicBackground::*player;
    };
    static constexpr std::array<Slot, 5> slots{{{"musicSound", &MusicBackground::musicSound},
                                                {"otherSound", &MusicBackground::otherSound},
                                                {"bikeSound", &MusicBackground::bikeSound},
                                                {"bikeSoundPlus", &MusicBackground::bikeSoundPlus},
                                                {"finishSound", &MusicBackground::finishSound}}};
    for (const Slot& slot : slots) {
        engine::Ref<engine::AudioSource>& player = this->*slot.player;
        if (player) continue;
        if (engine::Object* child = object().find(slot.name)) {
            // A child with the right name but no AudioSource does not count: the code falls
            // through and makes another child of that name.
            if (auto* source = child->getComponent<engine::AudioSource>()) {
                player = source;
                continue;
            }
        }
        engine::log::error("MusicBackground on '", object().name, "': field ", slot.name,
                       " (an AudioSource) is not set and no child '", slot.name, "' has one; making one");
        engine::Object* child = world().createObject(slot.name, &object());
        auto* source = child->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        player = source;
    }
    musicSound->setLoop(true);
}

void MusicBackground::start() {
    // A duplicate may still reach start after awake has asked for its destruction; without the
    // flag it could begin a second intro.
    if (duplicate_) return;
    setMusicIntro();
    // Only the music and click players are set here; the three gameplay players get the switch
    // through MuteSoundFX.
    setMuted(musicSound.get(), Data::muteMusic());
    setMuted(otherSound.get(), Data::muteSound());
}

void MusicBackground::setMusicIntro() {
    randomBG_Intro();
    if (!musicSound) return;
    musicSound->setVolume(kIntroVolume);
    plays(musicSound.get(), BG_intro);
}

void MusicBackground::randomBG_Intro() { BG_intro = drawOne<2>({&BG_intro1, &BG_intro2}); }

void MusicBackground::randomBG_musicIngame() {
    BG_ingame = drawOne<6>({&BGingame_1, &BGingame_2, &BGingame_3, &BGingame_4, &BGingame_5, &BGingame_6});
}

// The track drawn at the first level plays on through every reload; only another clip on the
// player (the intro after the launch) brings a new draw.
void MusicBackground::setBG_ingame() {
    if (!musicSound || musicSound->clip() == BG_ingame) return;
    // The draw has to come before plays, which reads BG_ingame; the next call then finds that clip
    // on the player and returns early.
    randomBG_musicIngame();
    musicSound->setVolume(kInGameVolume);
    plays(musicSound.get(), BG_ingame);
}

// Takes the effects but no music tracks, and does nothing without an audio module. A new effect
// clip has to be added to this list to be loaded ahead.
void MusicBackground::loadEffects() {
    engine::AudioModule* audio = world().findModule<engine::AudioModule>();
    if (!audio) return;
    for (const std::string* clip : {&clickSound, &tnt, &explosionBike, &dieSound1, &dieSound2, &finished, &BG_bike_gas, &hoo1,
                                    &hoo2, &hoo3, &hoo4, &hoo5, &checkPoint, &woods, &coin})
        audio->preload(*clip);
}

void MusicBackground::setMusic(const std::string& clip) {
    if (musicSound) musicSound->setClip(clip);
}

// Turns the music down to a quarter, plays the cry on bikeSound and leaves the explosion to
// waitPlaySoundEX half a second later on bikeSoundPlus, so the two sounds use separate players.
void MusicBackground::playSoundDie() {
    if (musicSound) musicSound->setVolume(kDeathMusicVolume);
    dieSound = drawOne<2>({&dieSound1, &dieSound2});
    playsOnce(bikeSound.get(), dieSound);
    startSequence(waitPlaySoundEX());
}

engine::Sequence MusicBackground::waitPlaySoundEX() {
    co_await engine::wait(kExplosionAfterCry);
    playsOnce(bikeSoundPlus.get(), explosionBike);
}

void MusicBackground::MuteMusic(bool mute) { setMuted(musicSound.get(), mute); }

// Outside the start scene the gameplay players follow the switch too; in the start scene they
// keep the silence setSoundStart gave them until the next level start sets them again.
void MusicBackground::MuteSoundFX(bool mute) {
    setMuted(otherSound.get(), mute);
    if (world().sceneName() == kStartScene) return;
    setMuted(bikeSound.get(), mute);
    setMuted(bikeSoundPlus.get(), mute);
    setMuted(finishSound.get(), mute);
}

// Silences the gameplay players whatever the stored switch says; music and clicks keep their
// state.
void MusicBackground::setSoundStart() {
    setMuted(finishSound.get(), true);
    setMuted(bikeSoundPlus.get(), true);
    setMuted(bikeSound.get(), true);
}

// Calls at 0, 1 and 2.5 seconds sound at 0 and 2.5: the one at 1 finds the flag up, and
// SetPlaySoundGax lowers it at 2.
void MusicBackground::playBG_bikeGas() {
    if (SoundGaxPlaying) return;
    SoundGaxPlaying = true;
    playsOnce(bikeSound.get(), BG_bike_gas);
    invoke("SetPlaySoundGax", kGasGuardSeconds);
}

void MusicBackground::SetPlaySoundGax() { SoundGaxPlaying = false; }

void MusicBackground::playSoundHoo() {
    hoo = drawOne<5>({&hoo1, &hoo2, &hoo3, &hoo4, &hoo5});
    playsOnce(bikeSoundPlus.get(), hoo);
}

// plays restarts the click from its beginning, so quick taps cut each other off rather than pile
// up.
void MusicBackground::playbtClickSound() { plays(otherSound.get(), clickSound); }
void MusicBackground::playTNTSound() { plays(bikeSoundPlus.get(), tnt); }
// A one-shot leaves the clip on finishSound alone, which PlaySoundWoods sets on the same player.
void MusicBackground::playFinishSound() { playsOnce(finishSound.get(), finished); }
void MusicBackground::PlaySoundCheckPoint() { plays(bikeSoundPlus.get(), checkPoint); }
void MusicBackground::PlaySoundWoods() { plays(finishSound.get(), woods); }
void MusicBackground::PlaySoundCoin() { plays(bikeSound.get(), coin); }

void MusicBackground::MuteBike() { invoke("DelayMute", kMuteBikeDelay); }

// Pauses the player instead of muting it, so the mute flag that MuteSoundFX and setSoundStart
// manage is left as it was.
void MusicBackground::DelayMute() {
    if (bikeSound) bikeSound->pause();
}

// Content binds the switches with 1 or 0.
MOTOFLIP_COMPONENT(MusicBackground, FIELD(musicSound), FIELD(otherSound), FIELD(bikeSound), FIELD(bikeSoundPlus),
                   FIELD(finishSound), FIELD(BG_intro1), FIELD(BG_intro2), FIELD(BGingame_1), FIELD(BGingame_2),
                   FIELD(BGingame_3), FIELD(BGingame_4), FIELD(BGingame_5), FIELD(BGingame_6), FIELD(clickSound),
                   FIELD(tnt), FIELD(explosionBike), FIELD(dieSound1), FIELD(dieSound2), FIELD(finished),
                   FIELD(BG_bike_gas), FIELD(hoo1), FIELD(hoo2), FIELD(hoo3), FIELD(hoo4), FIELD(hoo5),
                   FIELD(checkPoint), FIELD(woods), FIELD(coin), FIELD(BG_intro), FIELD(BG_ingame), FIELD(dieSound),
                   FIELD(hoo), FIELD(SoundGaxPlaying), OPERATION(playbtClickSound), OPERATION(playTNTSound),
                   OPERATION(setBG_ingame), OPERATION(playSoundDie), OPERATION(setSoundStart),
                   OPERATION(playFinishSound), OPERATION(playBG_bikeGas), OPERATION(playSoundHoo),
                   OPERATION(PlaySoundCheckPoint), OPERATION(PlaySoundWoods), OPERATION(PlaySoundCoin),
                   OPERATION(setMusic), OPERATION(setMusicIntro), OPERATION(randomBG_Intro),
                   OPERATION(randomBG_musicIngame), OPERATION(MuteBike), OPERATION(SetPlaySoundGax),
                   OPERATION(DelayMute), [](auto& b) { b.operation("MuteMusic", &MusicBackground::MuteMusicValue); },
                   [](auto& b) { b.operation("MuteSoundFX", &MusicBackground::MuteSoundFXValue); });

}  // namespace game
