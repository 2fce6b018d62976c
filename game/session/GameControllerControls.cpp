// The driving controls, pause and resume, the sound switches, the shop shortcut and the flip
// text of the ride's interface.
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/bike/newBikeController.h"
#include "game/replay/Replay.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"

namespace game {
namespace {
constexpr int kStartScene = 0;
constexpr int kBackToShop = 2;
constexpr float kFlipTextSeconds = 2;
// Where flip texts appear, in canvas units from the centre (upper bounds excluded).
constexpr int kFlipXMin = 320, kFlipXMax = 500;
constexpr int kFlipYMin = -215, kFlipYMax = 215;

newBikeController* liveBike() { return newBikeController::instance.get(); }

void muteBikeEngine(bool mute) {
    if (newBikeController* bike = liveBike(); bike && bike->soundBG) bike->soundBG->setMute(mute);
}

// A float as the shortest text that reads back the same ("0.2", "1").
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void setChildText(engine::Object& root, size_t index, const std::string& text) {
    if (index >= root.children().size()) return;
    if (auto* t = root.children()[index]->getComponent<engine::UiText>()) t->setText(text);
}
}  // namespace

void GameController::startClockOnPress() {
    SeamlessData* seamless = SeamlessData::instance.get();
    if (seamless && !seamless->TimeRunning) StartTime();
}

// What a driving control does besides handing the press to the bike: a press starts the clock;
// gas and brake presses are ignored while a carrying level object holds the bike (bikeNotMove);
// releases always reach the bike.
struct DrivePress {
    void (newBikeController::*press)();
    bool blockedWhileCarried;
    bool engineSound;
};
namespace {
constexpr DrivePress kGas{&newBikeController::btGasDown, true, true};
constexpr DrivePress kBrake{&newBikeController::btBrakeDown, true, false};
constexpr DrivePress kClockwise{&newBikeController::btRotateClockwiseDown, false, false};
constexpr DrivePress kBackClockwise{&newBikeController::btTurnBackClockwiseDown, false, false};

void release(void (newBikeController::*up)()) {
    if (newBikeController* bike = liveBike()) (bike->*up)();
}
}  // namespace

void GameController::drive(const DrivePress& control) {
    newBikeController* bike = liveBike();
    if (!bike || (control.blockedWhileCarried && bikeNotMove)) return;
    if (control.engineSound) {
        if (MusicBackground* music = MusicBackground::instance.get()) music->playBG_bikeGas();
    }
    (bike->*control.press)();
    startClockOnPress();
}

void GameController::btGasDown() {
    record(ReplayInput::GasDown);
    drive(kGas);
}
void GameController::btGasUp() {
    record(ReplayInput::GasUp);
    release(&newBikeController::btGasUp);
}
void GameController::btBrakeDown() {
    record(ReplayInput::BrakeDown);
    drive(kBrake);
}
void GameController::btBrakeUp() {
    record(ReplayInput::BrakeUp);
    release(&newBikeController::btBrakeUp);
}
void GameController::btRotateClockwiseDown() {
    record(ReplayInput::ClockwiseDown);
    drive(kClockwise);
}
void GameController::btRotateClockwiseUp() {
    record(ReplayInput::ClockwiseUp);
    release(&newBikeController::btRotateClockwiseUp);
}
void GameController::btTurnBackClockwiseDown() {
    record(ReplayInput::BackClockwiseDown);
    drive(kBackClockwise);
}
void GameController::btTurnBackClockwiseUp() {
    record(ReplayInput::BackClockwiseUp);
    release(&newBikeController::btTurnBackClockwiseUp);
}

void GameController::btPause() {
    CanvasController* canvas = CanvasController::instance.get();
    // Over another panel the pause would freeze that panel's ways out (a revive would load a
    // frozen ride): the pause waits until the ride shows again.
    if (canvas && canvas->shownPanel()) return;
    record(ReplayInput::Pause);
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    engine::Time::setTimeScale(0);
    if (canvas) {
        SeamlessData* seamless = SeamlessData::instance.get();
        ui::setClickable(canvas->btReviveRestart, seamless && seamless->touchCheckPoint);
        ui::hide(canvas->btPause);
        ui::hide(canvas->btRestart);
        ui::hide(canvas->ListBtControll);
        ui::show(canvas->PanelPause);
        ui::show(canvas->btTichmusic, !Data::muteMusic());
        ui::show(canvas->btTichSound, !Data::muteSound());
    }
}

void GameController::btPlay() {
    record(ReplayInput::Resume);
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    if (CanvasController* canvas = CanvasController::instance.get()) {
        ui::show(canvas->ListBtControll);
        ui::hide(canvas->PanelPause);
        ui::show(canvas->btRestart);
        ui::show(canvas->btPause);
    }
    engine::Time::setTimeScale(1);
}

void GameController::offMusic() {
    MusicBackground* music = MusicBackground::instance.get();
    if (music) music->playbtClickSound();
    const bool mute = !Data::muteMusic();
    if (music) music->MuteMusic(mute);
    Data::muteMusic(mute);
    if (CanvasController* canvas = CanvasController::instance.get()) ui::show(canvas->btTichmusic, !mute);
}

void GameController::offSound() {
    MusicBackground* music = MusicBackground::instance.get();
    const bool mute = !Data::muteSound();
    if (music) music->MuteSoundFX(mute);
    muteBikeEngine(mute);
    Data::muteSound(mute);
    if (CanvasController* canvas = CanvasController::instance.get()) ui::show(canvas->btTichSound, !mute);
    // After the switch, so that the click is heard only when sound has just come on.
    if (music) music->playbtClickSound();
}

void GameController::OpenShop() {
    recordLeaving(ReplayEnd::Left);
    muteBikeEngine(true);
    if (MusicBackground* music = MusicBackground::instance.get()) {
        music->playbtClickSound();
        music->setSoundStart();
    }
    Data::countRevive(0);
    engine::Time::setTimeScale(1);  // every way out of the level runs at normal speed
    world().loadScene(kStartScene);
    Data::backToSelectLv(kBackToShop);
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->touchCheckPoint = false;
}

void GameController::SetTextFlip(int n) {
    engine::Random& random = world().random();
    const int x = random.range(kFlipXMin, kFlipXMax);
    const int y = random.range(kFlipYMin, kFlipYMax);
    if (engine::Object* previous = textF.get()) world().destroy(previous);
    const float credit = timeFlip * static_cast<float>(n);
    timeBonus += credit;

    engine::Object* parent = canvasMain ? &canvasMain->object() : nullptr;
    engine::Object* copy = textFlip ? world().instantiate(textFlip, engine::Vec3{}, 0, parent) : nullptr;
    if (!copy) return;  // the credit counts even without the text
    if (auto* rect = copy->getComponent<engine::UiRect>()) rect->anchoredPosition = {static_cast<float>(x), static_cast<float>(y)};
    copy->transform().setLocalScale({1, 1});
    textF = copy;
    setChildText(*copy, 0, engine::concat("FLIP X ", n));
    setChildText(*copy, 1, engine::concat("- ", floatText(credit), "s"));
    world().destroy(copy, kFlipTextSeconds);
}

}  // namespace game
