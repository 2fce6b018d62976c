/*
 * Gathers the run report from the session's components, the save store and the bike's run figures.
 * recordBikeForReport keeps a copy of the last live bike, so bikeJson can still describe it after
 * the object is gone. fillSessionReport takes one more sample and then writes the keys, with a
 * fallback for each component that may be absent.
 */
#include "game/session/SessionReport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/bike/BikeBody.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/TimeText.h"

namespace game {
namespace {

ReportedBike gLastBike;

nlohmann::ordered_json bikeJson() {
    // A run that never had a bike reports null, not a bike at the origin.
    if (!gLastBike.seen) return nullptr;
    const bool alive = bool(newBikeController::instance);
    nlohmann::ordered_json bike;
    bike["x"] = gLastBike.x;
    bike["y"] = gLastBike.y;
    bike["vx"] = gLastBike.vx;
    bike["vy"] = gLastBike.vy;
    bike["angle"] = gLastBike.angle;
    bike["isGround"] = gLastBike.isGround;
    // A bike that no longer exists counts as dead, even if its last sample was taken while it was
    // alive.
    bike["isDie"] = gLastBike.isDie || !alive;
    bike["minY"] = gLastBike.lowest;
    bike["maxY"] = gLastBike.highest;
    return bike;
}

}  // namespace

void resetSessionReport() { gLastBike = {}; }
const ReportedBike& reportedBike() { return gLastBike; }
// Replaces the whole record, extremes included: with a restored lowest of 1, a new height of 3
// leaves it at 1. If seen is false, the next sample starts the extremes afresh.
void setReportedBike(const ReportedBike& bike) { gLastBike = bike; }

void recordBikeForReport() {
    newBikeController* bike = newBikeController::instance.get();
    if (!bike) return;
    // The root carries the body.
    const engine::Vec3 at = bike->object().transform().position();
    const engine::Vec2 v = body::velocity(bike->moto);
    const bool first = !gLastBike.seen;
    // The first sample sets both extremes. Starting from the default 0 would report a lowest of 0
    // for a run that stayed above 2. Heights 2, 5, 1 give lowest 1 and highest 5.
    const float lowest = first ? at.y : std::min(gLastBike.lowest, at.y);
    const float highest = first ? at.y : std::max(gLastBike.highest, at.y);
    // The values follow the field order of ReportedBike; two floats swapped here would still
    // compile.
    gLastBike = {true, at.x, at.y, v.x, v.y, bike->bodyAngle(), bike->isGround, bike->isDie, lowest, highest};
}

void fillSessionReport(engine::World& world, nlohmann::ordered_json& report) {
    (void)world;
    // Picks up changes since the last recorded frame; with no live bike the earlier record stays.
    recordBikeForReport();
    GameController* game = GameController::instance.get();
    LevelController* level = LevelController::instance.get();
    if (level && !level->nameLV.empty()) report["levelName"] = level->nameLV;
    else if (game) report["levelName"] = game->cdm;
    else report["levelName"] = nullptr;
    report["bike"] = bikeJson();

    SeamlessData* seamless = SeamlessData::instance.get();
    // The text on screen wins, so the report matches what was shown. Without it the stored time is
    // formatted, or zero when there is no SeamlessData.
    if (game && game->textTime) report["clock"] = game->textTime->text;
    else report["clock"] = timeText(seamless ? seamless->time : 0.0f);
    report["finished"] = game && game->isFinished;
    report["stars"] = game ? game->starLevel : 0;
    report["coins"] = Data::countCoin();
    report["levelUnlock"] = Data::levelUnlock();
    report["countRevive"] = Data::countRevive();
    const CanvasController* canvas = CanvasController::instance.get();
    const engine::Object* panel = canvas ? canvas->shownPanel() : nullptr;
    if (panel) report["panel"] = panel->name;
    else report["panel"] = nullptr;

    const BikeRunStats& stats = bikeRunStats();
    report["flips"] = stats.flips;
    report["deaths"] = stats.deaths;
    report["deathCause"] = stats.deathCause;
    // The clock at each checkpoint the run reached, in hundredths as the clock shows them.
    nlohmann::ordered_json checkpoints = nlohmann::ordered_json::array();
    // Widened to double before scaling, then rounded to the nearest hundredth: 12.3456 becomes
    // 1234.56, then 1235, then 12.35. The array is empty when no checkpoint was reached.
    for (const BikeRunStats::Checkpoint& c : stats.checkpoints)
        checkpoints.push_back(std::round(static_cast<double>(c.clock) * 100.0) / 100.0);
    report["checkpointClocks"] = checkpoints;
}

}  // namespace game
