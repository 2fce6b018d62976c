#pragma once
// Zoom and shake of the level's follow camera. The camera work (stepwise zoom sequences, the
// noise gains) is provided later with strong definitions in its own .cpp; CameraHooks.cpp gives
// weak do-nothing defaults. The level controller's operations of the same names forward here,
// so the bike, explosions and level data keep calling LevelController.
//
// What each must do, on the LevelController it is given (fields named there):
//   zoomCam(lc)        stop lc's zoom sequences, start the zoom-out, isZoom = true, isNotZoom = false
//   unZoomCam(lc)      stop lc's zoom sequences, start the zoom-in, isZoom = false, isNotZoom = true
//   ShakeCam(lc, t, amplitude, frequency)   ShakeElapsedTime = ShakeDuration; when the noise
//                      (virtualCameraNoise) exists and ShakeElapsedTime > 0, set its gains and
//                      StopShake after t seconds of scaled time
//   StopShake(lc)      ShakeElapsedTime = 0, amplitude gain 0
namespace game {
class LevelController;
}

namespace game::camera {

void zoomCam(LevelController& level);
void unZoomCam(LevelController& level);
void ShakeCam(LevelController& level, float timeShake, float amplitude, float frequency);
void StopShake(LevelController& level);

}  // namespace game::camera
