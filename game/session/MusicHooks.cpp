// The session's sound calls reach the one MusicBackground; without it they do nothing.
#include "game/session/MusicBackground.h"
#include "game/session/SoundHooks.h"

namespace game::music {
namespace {

// Looks the instance up afresh on each call and keeps no pointer, so a hook follows a
// MusicBackground that is created, replaced or destroyed between calls. The callable runs before
// withMusic returns and is not called at all when the instance is empty. A call made then is
// dropped, not queued for later.
template <class Call>
void withMusic(Call call) {
    if (MusicBackground* music = MusicBackground::instance.get()) call(*music);
}

}  // namespace

void playbtClickSound() { withMusic([](MusicBackground& m) { m.playbtClickSound(); }); }
// The flag is captured by value, and a mute sent while there is no MusicBackground leaves no trace
// here.
void MuteMusic(bool mute) { withMusic([mute](MusicBackground& m) { m.MuteMusic(mute); }); }
void MuteSoundFX(bool mute) { withMusic([mute](MusicBackground& m) { m.MuteSoundFX(mute); }); }
void setSoundStart() { withMusic([](MusicBackground& m) { m.setSoundStart(); }); }
void setBG_ingame() { withMusic([](MusicBackground& m) { m.setBG_ingame(); }); }
void playBG_bikeGas() { withMusic([](MusicBackground& m) { m.playBG_bikeGas(); }); }
void playFinishSound() { withMusic([](MusicBackground& m) { m.playFinishSound(); }); }
void PlaySoundCoin() { withMusic([](MusicBackground& m) { m.PlaySoundCoin(); }); }
void PlaySoundCheckPoint() { withMusic([](MusicBackground& m) { m.PlaySoundCheckPoint(); }); }
void playSoundDie() { withMusic([](MusicBackground& m) { m.playSoundDie(); }); }

}  // namespace game::music
