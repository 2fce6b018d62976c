// Silent until MusicBackground provides the strong definitions.
#include "game/session/SoundHooks.h"

// A weak definition gives way at link time to a strong one with the same signature, so both can be
// linked without a duplicate-symbol error; a differing parameter list would leave the empty body
// in use.
#define MOTOFLIP_WEAK __attribute__((weak))

namespace game::music {

MOTOFLIP_WEAK void playbtClickSound() {}
MOTOFLIP_WEAK void MuteMusic(bool) {}
MOTOFLIP_WEAK void MuteSoundFX(bool) {}
MOTOFLIP_WEAK void setSoundStart() {}
MOTOFLIP_WEAK void setBG_ingame() {}
MOTOFLIP_WEAK void playBG_bikeGas() {}
MOTOFLIP_WEAK void playFinishSound() {}
MOTOFLIP_WEAK void PlaySoundCoin() {}
MOTOFLIP_WEAK void PlaySoundCheckPoint() {}
MOTOFLIP_WEAK void playSoundDie() {}

}  // namespace game::music
