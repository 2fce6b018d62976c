#pragma once
// The music and effect players the session asks for. MusicBackground (the persistent sound
// component) provides the strong definitions in its own .cpp; SoundHooks.cpp gives weak
// do-nothing defaults, so the session runs before and without it. Each one does nothing when
// MusicBackground has no instance.
//
//   playbtClickSound()     every button of the gameplay interface
//   MuteMusic(mute)        the pause panel's music switch
//   MuteSoundFX(mute)      the pause panel's sound switch, and every level start (muteSound)
//   setSoundStart()        leaving the gameplay scene for the start scene: mute the gameplay players
//   setBG_ingame()         the gameplay scene's first frame: the in-game track
//   playBG_bikeGas()       engine start: bike creation and every gas press
//   playFinishSound()      the finish line, once per scene
//   PlaySoundCoin()        the coin count-ups of the finish panel
//   PlaySoundCheckPoint()  a checkpoint's first contact
//   playSoundDie()         the rider's death
namespace game::music {

void playbtClickSound();
void MuteMusic(bool mute);
void MuteSoundFX(bool mute);
void setSoundStart();
void setBG_ingame();
void playBG_bikeGas();
void playFinishSound();
void PlaySoundCoin();
void PlaySoundCheckPoint();
void playSoundDie();

}  // namespace game::music
