#pragma once
// The bike's one door to the session. By default every call goes to the session hooks
// (game/session/SessionHooks.h); tests put a recorder in its place.
#include "game/session/SessionHooks.h"

namespace game {

class BikeSession {
public:
    virtual ~BikeSession() = default;
    virtual bool isFinished() { return sessionIsFinished(); }
    virtual void setFinished() { sessionSetFinished(); }
    virtual void finished() { sessionFinished(); }
    virtual void stopTime() { sessionStopTime(); }
    virtual void setTextFlip(int count) { sessionSetTextFlip(count); }
    virtual void touchCheckPoint(float x, float y) { sessionTouchCheckPoint(x, y); }
    virtual bool muteSound() { return sessionMuteSound(); }
    virtual void playBikeGas() { sessionPlayBikeGas(); }
    virtual void playSoundDie() { sessionPlaySoundDie(); }
    virtual void shakeCam(float t, float amplitude, float frequency) { sessionShakeCam(t, amplitude, frequency); }
    virtual void panelReviveTrue() { sessionPanelReviveTrue(); }
    virtual bool isZoom() { return sessionIsZoom(); }
    virtual bool isNotZoom() { return sessionIsNotZoom(); }
    virtual void zoomCam() { sessionZoomCam(); }
    virtual void unZoomCam() { sessionUnZoomCam(); }
};

BikeSession& bikeSession();
// nullptr puts the session hooks back. Not owned.
void setBikeSession(BikeSession* session);

}  // namespace game
