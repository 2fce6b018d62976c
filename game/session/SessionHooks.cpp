// Do-nothing defaults of the session hooks; the session's strong definitions replace them.
#include "game/session/SessionHooks.h"

// The linker prefers a strong definition to a weak one without a duplicate symbol error. The
// signatures must match exactly: changed parameter types make a separate overload, and the default
// stays in use.
#define MOTOFLIP_WEAK __attribute__((weak))

namespace game {

MOTOFLIP_WEAK bool sessionIsFinished() { return false; }
MOTOFLIP_WEAK void sessionSetFinished() {}
MOTOFLIP_WEAK void sessionFinished() {}
MOTOFLIP_WEAK void sessionStopTime() {}
MOTOFLIP_WEAK void sessionSetTextFlip(int) {}
MOTOFLIP_WEAK void sessionTouchCheckPoint(float, float) {}
MOTOFLIP_WEAK bool sessionMuteSound() { return false; }
MOTOFLIP_WEAK void sessionPlayBikeGas() {}
MOTOFLIP_WEAK void sessionPlaySoundDie() {}
MOTOFLIP_WEAK void sessionShakeCam(float, float, float) {}
MOTOFLIP_WEAK void sessionPanelReviveTrue() {}
// Both zoom queries answer false by default, so neither can be taken as the opposite of the other.
MOTOFLIP_WEAK bool sessionIsZoom() { return false; }
MOTOFLIP_WEAK bool sessionIsNotZoom() { return false; }
MOTOFLIP_WEAK void sessionZoomCam() {}
MOTOFLIP_WEAK void sessionUnZoomCam() {}

}  // namespace game
