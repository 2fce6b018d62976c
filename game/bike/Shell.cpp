/*
 * Turns the trigger contacts of the bike's body into flip counts and zone effects. Leaving a
 * ground layer stores the body's angle, and the next ground entry compares the new angle with it
 * to get the number of flips. Separately, the other object's tag is looked up in a table whose
 * entry and exit actions change the bike's drive, drag, levelling ratio or the camera. Most of
 * these actions write the bike's public fields directly or call its operations, so their effect
 * shows up in its later physics steps.
 */
#include "game/bike/Shell.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/bike/BikeBody.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/ZoneValues.h"
#include "game/bike/newBikeController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"

namespace game {

namespace {

LevelController* level() { return LevelController::instance.get(); }

constexpr int kFlipDegrees = 250;
constexpr float kRatioAfterZone = 9;

bool countsForFlips(const engine::Object& o) { return o.layer() == 8 || o.layer() == 10; }

// Truncated toward zero; a non-finite or absurd angle reads as 0 rather than overflowing.
int truncatedAngle(float degrees) {
    // The negated comparison also catches NaN, for which every ordering test is false. The 1e9
    // limit lies below the 32-bit int maximum of about 2.147e9, so the cast cannot overflow.
    if (!(std::fabs(degrees) < 1e9f)) return 0;
    return static_cast<int>(degrees);
}

// The zone's value component; a zone tagged without it is a level-data fault, logged.
template <class T>
T* zoneValue(engine::Object& zone, const char* type) {
    T* v = zone.getComponent<T>();
    if (!v) engine::log::error("zone '", zone.name, "' (tag \"", zone.tag, "\") has no ", type, " component; ignored");
    return v;
}

// Without F the speed reads as 0, which the camera zones below treat as not moving forward.
float forwardSpeed(newBikeController& bike) {
    return bike.F ? body::velocity(body::bodyOf(*bike.F)).x : 0.0f;
}

// Leaves the bike's ratio as it was when the zone has no value component. The unnamed flag is
// there to match ZoneAction, so the table can name this function directly.
void setRatioFrom(newBikeController& bike, bool&, engine::Object& zone) {
    if (auto* r = zoneValue<ChangeReturnRatio>(zone, "ChangeReturnRatio")) bike.angleReturnRatio = r->returnRatio;
}

using ZoneAction = void (*)(newBikeController& bike, bool& touched, engine::Object& zone);

struct ZoneTag {
    std::string_view tag;
    ZoneAction enter;  // nullptr: nothing on entry
    ZoneAction exit;   // nullptr: nothing on exit
};

const ZoneTag kZoneTags[] = {
    {"upAnim", [](newBikeController& b, bool&, engine::Object&) { b.upPro = true; }, nullptr},
    {"die",
     [](newBikeController& b, bool&, engine::Object& z) {
         if (!b.isDie) b.dieFrom("die in shell: " + z.name);
     },
     nullptr},
    {"r_speed",
     [](newBikeController& b, bool&, engine::Object& z) {
         if (auto* s = zoneValue<SetSpeed>(z, "SetSpeed")) b.reduceSpeed(s->drag);
     },
     [](newBikeController& b, bool&, engine::Object&) { b.returnspeed(); }},
    {"TB",
     [](newBikeController& b, bool&, engine::Object&) {
         // The pair works by direction of travel: entering while moving right unzooms, and leaving
         // while stopped or moving left zooms again, as when the bike rolls back out. Passing
         // straight through leaves the camera unzoomed.
         if (LevelController* l = level(); l && forwardSpeed(b) > 0 && !l->isNotZoom) l->unZoomCam();
     },
     [](newBikeController& b, bool&, engine::Object&) {
         if (LevelController* l = level(); l && !l->isZoom && forwardSpeed(b) <= 0) l->zoomCam();
     }},
    {"TA",
     [](newBikeController& b, bool&, engine::Object&) {
         // The mirror of "TB": zooms on the way in to the right, unzooms when the bike backs out.
         if (LevelController* l = level(); l && forwardSpeed(b) > 0 && !l->isZoom) l->zoomCam();
     },
     [](newBikeController& b, bool&, engine::Object&) {
         if (LevelController* l = level(); l && !l->isNotZoom && forwardSpeed(b) <= 0) l->unZoomCam();
     }},
    {"TAs",
     [](newBikeController&, bool&, engine::Object&) {
         if (LevelController* l = level(); l && !l->isZoom) l->zoomCam();
     },
     nullptr},
    {"TBs",
     [](newBikeController&, bool&, engine::Object&) {
         if (LevelController* l = level(); l && !l->isNotZoom) l->unZoomCam();
     },
     nullptr},
    {"speedP",
     [](newBikeController& b, bool&, engine::Object&) {
         // Switches to the second set of drive values, which start() derives from the configured
         // ones. setSpeed() on exit restores the first set.
         b.maxBackTireTorque = b.maxBackTireTorqueB;
         b.BackTireTorqueStep = b.BackTireTorqueStepB;
     },
     [](newBikeController& b, bool&, engine::Object&) { b.setSpeed(); }},
    {"return_ratio", setRatioFrom, [](newBikeController& b, bool&, engine::Object&) { b.angleReturnRatio = kRatioAfterZone; }},
    {"Unreturn_ratio", setRatioFrom, [](newBikeController& b, bool&, engine::Object&) { b.angleReturnRatio = kRatioAfterZone; }},
    {"0Ratio", setRatioFrom, [](newBikeController& b, bool&, engine::Object&) { b.angleReturnRatio = kRatioAfterZone; }},
    {"bounce",
     [](newBikeController& b, bool& touched, engine::Object&) {
         // The flag belongs to the Shell and not to the zone, so after one throw the other
         // "bounce" zones do nothing to this bike either.
         if (touched) return;
         touched = true;
         b.collisionBounceRight();
     },
     nullptr},
    {"drag",
     [](newBikeController& b, bool&, engine::Object& z) {
         // deceleration() reads this to hold the front wheel at the zone's drag instead of 0.
         b.draging = true;
         if (auto* d = zoneValue<ChangeDrag>(z, "ChangeDrag")) b.reductionDrag(d->Returndrag);
     },
     [](newBikeController& b, bool&, engine::Object&) {
         b.draging = false;
         b.initDrag();
     }},
    {"FU_",
     [](newBikeController& b, bool&, engine::Object& z) {
         b.touchFU_ = true;
         bool unused = false;
         setRatioFrom(b, unused, z);
     },
     [](newBikeController& b, bool&, engine::Object&) {
         b.touchFU_ = false;
         b.angleReturnRatio = kRatioAfterZone;
     }},
};

const ZoneTag* findZoneTag(std::string_view tag) {
    for (const ZoneTag& z : kZoneTags)
        if (z.tag == tag) return &z;
    return nullptr;
}

}  // namespace

// The template's own reference wins; the global instance is the fallback when bc is empty.
newBikeController* Shell::bike() const {
    if (bc) return bc.get();
    return newBikeController::instance.get();
}

void Shell::countFlips(newBikeController& b) {
    countRotation = 0;
    angleBf = truncatedAngle(b.bodyAngle());
    // The sign is dropped, so front and back flips count alike. Leaving at 10 degrees and landing
    // at 385 gives 375, and 375 / 250 is 1 flip; a turn of 500 gives 2, and 249 gives none.
    const int turned = std::abs(angleBf - angleAf);
    countRotation = turned / kFlipDegrees;
    if (turned >= kFlipDegrees && !newBikeController::levelFinished()) {
        bikeRunStats().flips += countRotation;
        if (GameController* game = GameController::instance.get()) game->SetTextFlip(countRotation);
    }
}

void Shell::onTriggerEnter(engine::Collider& otherCollider) {
    newBikeController* b = bike();
    if (!b) return;
    engine::Object& other = body::objectOf(otherCollider);
    // Runs before the zone action, so flips landed on a "die" object are still counted before the
    // bike dies.
    if (countsForFlips(other)) countFlips(*b);
    if (const ZoneTag* z = findZoneTag(other.tag); z && z->enter) z->enter(*b, touched, other);
}

void Shell::onTriggerExit(engine::Collider& otherCollider) {
    newBikeController* b = bike();
    if (!b) return;
    engine::Object& other = body::objectOf(otherCollider);
    // Each exit from a ground layer restarts the measurement at the current angle.
    if (countsForFlips(other)) angleAf = truncatedAngle(b->bodyAngle());
    if (const ZoneTag* z = findZoneTag(other.tag); z && z->exit) z->exit(*b, touched, other);
}

MOTOFLIP_COMPONENT(Shell, FIELD(bc));

}  // namespace game
