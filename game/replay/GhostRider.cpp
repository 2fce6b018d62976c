/*
 * Moves a ghost bike along the best run's recorded track and shows time gaps against that run.
 * spawn makes the ghost and hands it the run; from then on lateUpdate puts it at the pose that
 * poseAt finds for the clock in SeamlessData. The checkpoint and finish calls turn a clock time
 * into a gap, which showGap draws on the game's canvas.
 */
#include "game/replay/GhostRider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "game/session/GameController.h"
#include "game/session/SeamlessData.h"

namespace game {

engine::Ref<GhostRider> GhostRider::instance;

namespace {
// Behind the best run in red, ahead in green.
const engine::Color kBehind = engine::Color::hex(0xff6a5a);
const engine::Color kAhead = engine::Color::hex(0x5be07a);
}  // namespace

GhostRider* GhostRider::spawn(engine::World& world, std::shared_ptr<const Replay> best, engine::Object* parent) {
    if (!best || best->track.empty()) return nullptr;
    const GhostSample start = best->track.front();
    engine::Object* ghost = world.content().instantiate(kTemplate, engine::Vec3{start.x, start.y, 0}, start.angle, parent);
    GhostRider* rider = ghost ? ghost->getComponent<GhostRider>() : nullptr;
    if (!rider) {
        if (ghost) world.destroy(ghost);
        return nullptr;  // the template has logged why
    }
    rider->best_ = std::move(best);
    // Placed at once, so the ghost stands where the present clock puts it and not at the first
    // sample.
    rider->place();
    return rider;
}

GhostSample GhostRider::poseAt(const std::vector<GhostSample>& track, float clock) {
    if (track.empty()) return {};
    // Written as a negation so that a clock that is not a number also ends here. Past the next
    // test the clock lies strictly inside the track, so the search finds a sample that has another
    // before it.
    if (!(clock > track.front().clock)) return track.front();
    if (clock >= track.back().clock) return track.back();
    // The first sample later than the clock, and the one before it.
    auto next = std::upper_bound(track.begin(), track.end(), clock,
                                 [](float c, const GhostSample& s) { return c < s.clock; });
    const GhostSample& b = *next;
    const GhostSample& a = *(next - 1);
    if (a.clock == clock) return a;
    // The divisor is above zero, since b is later than the clock and a is earlier. Samples at 1
    // and 2 with x 10 and 14 give t 0.25 and x 11 at clock 1.25.
    const float t = (clock - a.clock) / (b.clock - a.clock);
    return {clock, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.angle + (b.angle - a.angle) * t};
}

std::string GhostRider::gapLabel(float seconds) {
    // Rounded before the sign is chosen: -0.004 becomes 0 and reads "+0.00".
    const float shown = std::round(std::fabs(seconds) * 100.0f) / 100.0f;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(shown));
    // Ahead of the best run only when it shows as more than zero.
    return std::string(seconds < 0 && shown > 0 ? "\u2212" : "+") + digits;
}

void GhostRider::awake() { instance = this; }

void GhostRider::onDestroy() {
    // Another ghost may have taken the instance since, and it must keep it.
    if (instance.get() == this) instance.reset();
}

void GhostRider::lateUpdate() { place(); }

void GhostRider::place() {
    const SeamlessData* seamless = SeamlessData::instance.get();
    if (!best_ || !seamless) return;
    const GhostSample at = poseAt(best_->track, seamless->time);
    transform().setPosition(engine::Vec2{at.x, at.y});
    transform().setRotation(at.angle);
}

void GhostRider::showCheckpointGap(float x, float y, float clock) {
    if (!best_) return;
    // Matched by exact position, so the caller must pass the very values that were recorded; a
    // checkpoint missing from the best run shows nothing.
    for (const CheckpointSplit& s : best_->splits)
        if (s.x == x && s.y == y) {
            showGap(clock - s.clock);
            return;
        }
}

void GhostRider::showFinishGap(float clock) {
    if (best_ && best_->finished) showGap(clock - best_->finishClock);
}

void GhostRider::showGap(float seconds) {
    GameController* game = GameController::instance.get();
    engine::Object* canvas = game && game->canvasMain ? &game->canvasMain->object() : nullptr;
    if (!canvas || !gapText) return;
    if (engine::Object* previous = shownGap_.get()) world().destroy(previous);
    engine::Object* gap = world().instantiate(gapText, canvas);
    if (!gap) return;
    shownGap_ = gap;
    if (auto* text = gap->getComponentInChildren<engine::UiText>(true)) {
        text->setText(gapLabel(seconds));
        text->color = seconds > 0 ? kBehind : kAhead;
    }
    world().destroy(gap, gapSeconds);
}

MOTOFLIP_COMPONENT(GhostRider, FIELD(gapText), FIELD(gapSeconds));

}  // namespace game
