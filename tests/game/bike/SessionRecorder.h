/*
 * Implements the session interface for bike tests by logging calls as strings and answering
 * queries from fields the test sets. Constructing it makes it the current session and clears the
 * run statistics; destroying it leaves no session set. Tests therefore create it before the bike
 * acts, set the flags they need, and afterwards search the call log or the recorded arguments.
 */
#pragma once
// Stands in for the session while a bike test runs: records every call, in order, and answers
// the session's questions from plain fields.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/BikeSession.h"

namespace game::test {

struct SessionRecorder : BikeSession {
    bool finishedFlag = false;
    bool mute = false;
    bool zoom = false, notZoom = false;
    std::vector<std::string> calls;
    std::vector<int> flips;
    // Holds the last checkpoint alone; a later touch overwrites it, while the call log keeps one
    // entry for each.
    float checkX = 0, checkY = 0;

    SessionRecorder() { setBikeSession(this); resetBikeRunStats(); }
    // Clears the session whichever one is current, so two recorders must not overlap: the first to
    // go would unhook the other.
    ~SessionRecorder() override { setBikeSession(nullptr); }

    bool isFinished() override { return finishedFlag; }
    // Also raises the flag, so isFinished answers true from here on, unlike after finished().
    void setFinished() override { calls.push_back("setFinished"); finishedFlag = true; }
    void finished() override { calls.push_back("Finished"); }
    void stopTime() override { calls.push_back("StopTime"); }
    void setTextFlip(int count) override { calls.push_back("SetTextFlip"); flips.push_back(count); }
    void touchCheckPoint(float x, float y) override { calls.push_back("touchCheckPoint"); checkX = x; checkY = y; }
    bool muteSound() override { return mute; }
    void playBikeGas() override { calls.push_back("playBG_bikeGas"); }
    void playSoundDie() override { calls.push_back("playSoundDie"); }
    void shakeCam(float t, float a, float f) override { calls.push_back(engine::concat("ShakeCam ", t, " ", a, " ", f)); }
    void panelReviveTrue() override { calls.push_back("panelReviveTrue"); }
    bool isZoom() override { return zoom; }
    bool isNotZoom() override { return notZoom; }
    void zoomCam() override { calls.push_back("zoomCam"); }
    void unZoomCam() override { calls.push_back("unZoomCam"); }

    // Counts exact matches, so a ShakeCam entry is found only with its three numbers in the text.
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace game::test
