// The camera stays as authored until the zoom and shake are provided.
#include "game/session/CameraHooks.h"

#define MOTOFLIP_WEAK __attribute__((weak))

namespace game::camera {

MOTOFLIP_WEAK void zoomCam(LevelController&) {}
MOTOFLIP_WEAK void unZoomCam(LevelController&) {}
MOTOFLIP_WEAK void ShakeCam(LevelController&, float, float, float) {}
MOTOFLIP_WEAK void StopShake(LevelController&) {}

}  // namespace game::camera
