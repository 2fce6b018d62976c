#pragma once
// What the bike (game/bike) asks of the game session. The bike calls only these free functions;
// SessionHooks.cpp gives weak do-nothing defaults so the bike builds and runs before (and
// without) the session, and the session provides the strong definitions in its own .cpp.
//
// What each hook must do once the session exists (every one returns quietly, doing nothing or
// returning the stated fallback, when the named instance does not exist):
//
//   sessionIsFinished()      -> GameController::instance->isFinished            (false without one)
//   sessionSetFinished()     -> GameController::instance->isFinished = true
//                               (the bike touched "finished"; called right before sessionFinished)
//   sessionFinished()        -> GameController::Finished()                     (finish sequence)
//   sessionStopTime()        -> GameController::StopTime()  (i.e. SeamlessData::StopTime)
//   sessionSetTextFlip(n)    -> GameController::SetTextFlip(n)  ("FLIP X" text + flip time bonus);
//                               the bike calls it only while the level is not finished
//   sessionTouchCheckPoint(x, y)
//                            -> SeamlessData::instance: touchCheckPoint = true;
//                               vtCreatePlayer = (x, y)  (the checkpoint object's position)
//   sessionMuteSound()       -> Data::muteSound (the save store's sound switch)  (false without one)
//   sessionPlayBikeGas()     -> MusicBackground::playBG_bikeGas()  (bike's first frame)
//   sessionPlaySoundDie()    -> MusicBackground::playSoundDie()    (death)
//   sessionShakeCam(t, a, f) -> LevelController::ShakeCam(timeShake, ShakeAmplitude,
//                               ShakeFrequency)  (death: 0.4, 1.2, 2)
//   sessionPanelReviveTrue() -> LevelController::panelReviveTrue()  (death while not finished)
//   sessionIsZoom()          -> LevelController::instance->isZoom      (false without one)
//   sessionIsNotZoom()       -> LevelController::instance->isNotZoom   (false without one)
//   sessionZoomCam()         -> LevelController::zoomCam()    (camera zones "TA", "TAs", "TB")
//   sessionUnZoomCam()       -> LevelController::unZoomCam()  (camera zones "TB", "TBs", "TA")
//
// For the headless report the session reads the bike's run figures (flips handed over, deaths,
// the cause of the last death) from game/bike/BikeRunStats.h; nothing to implement for that.
// All of these run on the main thread, inside physics callbacks or the bike's first frame.

namespace game {

bool sessionIsFinished();
void sessionSetFinished();
void sessionFinished();
void sessionStopTime();
void sessionSetTextFlip(int count);
void sessionTouchCheckPoint(float x, float y);
bool sessionMuteSound();
void sessionPlayBikeGas();
void sessionPlaySoundDie();
void sessionShakeCam(float timeShake, float amplitude, float frequency);
void sessionPanelReviveTrue();
bool sessionIsZoom();
bool sessionIsNotZoom();
void sessionZoomCam();
void sessionUnZoomCam();

}  // namespace game
