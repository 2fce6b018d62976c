/*
 * Shows the state of a house ad on a canvas and holds back the rest of the game meanwhile. The
 * network drives it through the PanelScreen from screen(): open, then progress with the seconds
 * left, then close. The close button goes the other way, through the callback stored by open.
 */
#include "game/ads/HouseAdPanel.h"

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Registry.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/UiFilm.h"
#include "engine/ui/UiText.h"
#include "game/session/SessionUi.h"

namespace game {
namespace {

// Forwards the network's calls to the panel. It holds a handle and asks it on each call, because
// the shared screen can outlive the panel.
class PanelScreen final : public engine::HouseAdScreen {
public:
    explicit PanelScreen(HouseAdPanel* panel) : panel_(panel) {}
    void open(double length, std::function<void()> closeRequested) override {
        if (HouseAdPanel* p = panel_.get()) p->open(length, std::move(closeRequested));
    }
    void progress(double remaining) override {
        if (HouseAdPanel* p = panel_.get()) p->progress(remaining);
    }
    void close() override {
        if (HouseAdPanel* p = panel_.get()) p->close();
    }

private:
    engine::Ref<HouseAdPanel> panel_;
};

std::string countdownText(double remaining) {
    return engine::concat("Reward in ", static_cast<int>(std::ceil(std::max(remaining, 0.0) - 1e-6)));
}

}  // namespace

void HouseAdPanel::open(double lengthSeconds, std::function<void()> closeRequested) {
    length_ = lengthSeconds;
    closeRequested_ = std::move(closeRequested);
    if (engine::UiFilm* f = film.get()) f->time = 0;
    ui::setText(textCountdown, countdownText(lengthSeconds));
    ui::show(canvas);
    muteGame(true);
}

// While the video shows it is the only thing the player's keys and fingers reach, over a
// silent game; the game's sound comes back as it was.
void HouseAdPanel::muteGame(bool mute) {
    if (engine::Object* c = canvas.get()) {
        engine::UiModule& ui = world().module<engine::UiModule>();
        ui.setModal(mute ? c->getComponent<engine::Canvas>() : nullptr);
    }
    engine::AudioModule& audio = world().module<engine::AudioModule>();
    // mutedGame_ is set only if this call did the muting, so a game that was already silent stays
    // silent after close.
    if (mute && !mutedGame_ && !audio.masterMute()) {
        mutedGame_ = true;
        audio.setMasterMute(true);
    } else if (!mute && mutedGame_) {
        mutedGame_ = false;
        audio.setMasterMute(false);
    }
}

void HouseAdPanel::progress(double remainingSeconds) {
    // The film follows the time played: 30 seconds long with 12 left puts it at 18.
    if (engine::UiFilm* f = film.get()) f->time = static_cast<float>(length_ - remainingSeconds);
    ui::setText(textCountdown, countdownText(remainingSeconds));
}

void HouseAdPanel::close() {
    closeRequested_ = {};
    ui::hide(canvas);
    muteGame(false);
}

void HouseAdPanel::btCloseVideo() {
    // The network closes the video (and the panel) at once, without the reward.
    if (auto request = std::move(closeRequested_)) {
        // Taken out of the member first, because the request leads to close(), which clears
        // closeRequested_ and would destroy the function while it runs. A second press finds
        // nothing to call.
        closeRequested_ = {};
        request();
    }
}

bool HouseAdPanel::showing() const { return ui::isShown(canvas); }

std::shared_ptr<engine::HouseAdScreen> HouseAdPanel::screen() { return std::make_shared<PanelScreen>(this); }

MOTOFLIP_COMPONENT(HouseAdPanel, FIELD(canvas), FIELD(film), FIELD(textCountdown), OPERATION(btCloseVideo));

}  // namespace game
