// Feel targets of the bike's physical set-up, on courses built in code. The set-up is the
// template's (BikePrefab.h); the last test holds the shipped templates to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "BikeRig.h"
#include "game/bike/BikeRunStats.h"
#include "engine/core/Content.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"

namespace game::test {
namespace {

constexpr float kDeg = 3.14159265f / 180;
// Speed of a wheel rolling at the drive cut-off (1500 degrees per second).
constexpr float kCutOffSpeed = 1500 * kDeg * 0.45f;

// A ground chain on layer 8 with the friction levels give their ground.
engine::Object* course(BikeRig& rig, std::vector<engine::Vec2> points) {
    engine::Object* o = rig.world.createObject("course");
    o->setLayer(8);
    auto* edge = o->addComponent<engine::EdgeCollider>();
    edge->setPoints(points);
    edge->setFriction(1);
    return o;
}

// The ground lies at y = 0, so a wheel resting on it has its centre at exactly its radius. The
// lift and wheels-down checks below depend on that.
engine::Object* flat(BikeRig& rig) { return course(rig, {{-50, 0}, {400, 0}}); }

// Horizontal and signed: negative when the bike rolls backwards.
float speed(BikeRig& rig) { return rig.body().velocity().x; }

// The cut-off is 1500 degrees, or 26.18 radians, per second times the 0.45 radius, about 11.8 m/s;
// the 95 per cent mark is about 11.2. The loop runs for 6 s, twice the time limit, so the top
// speed is read well after the mark should have been reached.
TEST(BikeFeel, GasFromRestReachesTheCutOffWithinThreeSecondsAtTopSpeed10To14) {
    BikeRig rig(false);
    flat(rig);
    newBikeController& b = rig.spawn();
    rig.settle();
    b.btGasDown();
    float reached = -1;
    for (int i = 1; i <= 300; ++i) {
        rig.steps(1);
        // Keeps the first step that meets the mark. The -1 start value means it was never met, and
        // the check for a value above 0 catches that.
        if (reached < 0 && speed(rig) >= 0.95f * kCutOffSpeed) reached = i * 0.02f;
    }
    EXPECT_GT(reached, 0);
    EXPECT_LE(reached, 3.0f);
    EXPECT_GE(speed(rig), 10);
    EXPECT_LE(speed(rig), 14);
    EXPECT_FALSE(b.isDie);
}

// The brake's pitch stops while the nose already goes down, so braking alone is safe.
TEST(BikeFeel, BrakingAloneFromTopSpeedStopsWithinTwoSecondsWithTheBackWheelBarelyLifting) {
    BikeRig rig(false);
    flat(rig);
    BikeSetup s = BikeRig::testSetup();
    newBikeController& b = rig.spawn({0, BikeRig::kRestHeight}, s);
    rig.settle();
    b.btGasDown();
    // The gas test allows 3 s to reach the cut-off, so 4 s gives full speed before braking.
    rig.seconds(4);
    ASSERT_GE(speed(rig), 10);
    b.btBrakeDown();  // releases the gas
    float stopped = -1, lift = 0;
    // Watches for 3 s, longer than the 2 s allowed, so a slow stop is reported with its time and
    // not as no stop at all.
    for (int i = 1; i <= 150 && !b.isDie; ++i) {
        rig.steps(1);
        // Leaves before the wheel is read, because a death breaks the bike apart.
        if (b.isDie) break;
        // Height of the wheel's lowest point above the ground at y = 0; for a radius of 0.45, a
        // centre at 0.55 is a lift of 0.1.
        lift = std::max(lift, rig.back().position().y - s.wheelRadius);
        if (stopped < 0 && std::fabs(speed(rig)) < 0.2f) stopped = i * 0.02f;
    }
    EXPECT_FALSE(b.isDie) << bikeRunStats().deathCause;
    EXPECT_GT(stopped, 0);
    EXPECT_LE(stopped, 2.0f);
    EXPECT_LT(lift, 0.3f) << "the back wheel lifts by this much";
}

TEST(BikeFeel, ClimbsAThirtyDegreeSlopeAtFullGas) {
    BikeRig rig(false);
    const float s = 30 * kDeg, length = 25;
    // A slope 25 long at 30 degrees starts at x = 20 and ends at about (41.65, 12.5). The bike
    // passes by being more than 2 beyond that edge and above its height after 8 s.
    engine::Vec2 foot{20, 0}, top{foot.x + length * std::cos(s), length * std::sin(s)};
    course(rig, {{-50, 0}, foot, top, {top.x + 50, top.y}});
    newBikeController& b = rig.spawn();
    rig.settle();
    b.btGasDown();
    rig.seconds(8);
    EXPECT_FALSE(b.isDie);
    EXPECT_GT(b.object().transform().position().x, top.x + 2);
    EXPECT_GT(b.object().transform().position().y, top.y);
}

// The larger of the two distances between a wheel's centre and its anchor, with the anchor carried
// from the bike's own space into the world. Zero means both wheels sit exactly on their joints,
// whatever the body's angle.
float jointGap(BikeRig& rig, const BikeSetup& s) {
    const engine::Transform& t = rig.bike().object().transform();
    return std::max((rig.front().position() - t.transformPoint(s.frontAnchor)).length(),
                    (rig.back().position() - t.transformPoint(s.backAnchor)).length());
}

// A hard landing may stretch a wheel's joint for a step or two; it never comes apart, and under
// full torque on the ground the joints hold exactly.
TEST(BikeFeel, WheelsStayOnTheirJointsThroughHardLandingsAndFullTorque) {
    // Each height gets a fresh world, so strain from one landing cannot carry into the next. The
    // drop is added to the rest height and so measures the free fall of the wheels.
    for (float drop : {6.0f, 7.0f, 8.0f, 9.0f, 10.0f}) {
        BikeRig rig(false);
        flat(rig);
        BikeSetup s = BikeRig::testSetup();
        newBikeController& b = rig.spawn({0, drop + BikeRig::kRestHeight}, s);
        float worst = 0;
        int stretched = 0;
        for (int i = 0; i < 150; ++i) {
            rig.steps(1);
            worst = std::max(worst, jointGap(rig, s));
            // The comparison adds 1 for a step with a gap above 0.08, so this counts steps and not
            // separate stretches.
            stretched += jointGap(rig, s) > 0.08f;
        }
        EXPECT_FALSE(b.isDie) << drop;
        EXPECT_LT(worst, 0.25f) << drop;
        EXPECT_LE(stretched, 2) << drop;
        b.btGasDown();
        // Starts again from zero, or the landing's permitted stretch of up to 0.25 would break the
        // 0.02 limit that holds under drive.
        worst = 0;
        for (int i = 0; i < 150; ++i) {
            rig.steps(1);
            worst = std::max(worst, jointGap(rig, s));
        }
        EXPECT_LT(worst, 0.02f) << drop;
    }
}

TEST(BikeFeel, NothingJittersAtRest) {
    BikeRig rig(false);
    flat(rig);
    newBikeController& b = rig.spawn();
    rig.seconds(2);
    // The reference is taken after 2 s of settling and compared after 2 s more, so slow creep
    // shows up as well as shaking.
    engine::Vec2 at = rig.body().position();
    float angle = b.bodyAngle();
    rig.seconds(2);
    EXPECT_LT((rig.body().position() - at).length(), 0.001f);
    EXPECT_NEAR(b.bodyAngle(), angle, 0.05f);
    EXPECT_TRUE(b.isGround);
}

// The session spawns the bike at the root and then makes it a child of the level's controller
// object; moving platforms take it as a child too. The wheels are bodies below the bike's body.
TEST(BikeFeel, NothingJittersAtRestDeepInsideTheLevelsObjects) {
    BikeRig rig(false);
    flat(rig);
    engine::Object* level = rig.world.createObject("Level");
    engine::Object* controller = rig.world.createObject("LevelController", level);
    engine::Object* platform = rig.world.createObject("Platform", controller);
    newBikeController& b = rig.spawn({0, BikeRig::kRestHeight + 0.7f});  // dropped from a spawn marker a little above the ground
    b.object().setParent(controller, true);
    rig.seconds(2);
    // Tracks the highest point, not the final one, since a bounce can end at the height where it
    // began.
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        rig.steps(1);
        highest = std::max(highest, b.object().transform().position().y);
    }
    EXPECT_LT(highest, BikeRig::kRestHeight + 0.05f) << "the bike bounces on its own";
    // Moves the bike to a deeper parent, allows a second for the change to settle, and then
    // repeats the same watch.
    b.getPerent(*platform);
    rig.seconds(1);
    highest = 0;
    for (int i = 0; i < 100; ++i) {
        rig.steps(1);
        highest = std::max(highest, b.object().transform().position().y);
    }
    EXPECT_LT(highest, BikeRig::kRestHeight + 0.05f) << "the bike bounces on its own";
}

// Within 3 cm of the ground counts as down. It measures from y = 0 and so is valid on the flat
// course alone.
bool bothWheelsDown(BikeRig& rig, const BikeSetup& s) {
    return rig.front().position().y - s.wheelRadius < 0.03f && rig.back().position().y - s.wheelRadius < 0.03f;
}

// On flat ground, at rest or rolling on gas: a lean held for `hold` seconds, then 4 s to watch.
struct GroundLean {
    float peak = 0;     // largest pitch, degrees
    float settled = -1; // seconds from the release until both wheels are down and the body level
    bool died = false;
};

// Runs one lean in its own world and reports what happened. With gas, the bike first drives for
// 1.5 s. The lean is pressed, held for the given time, released, and followed for 200 steps; the
// peak covers both the hold and the time after it.
GroundLean leanOnFlat(bool backLean, float hold, bool gas) {
    BikeRig rig(false);
    flat(rig);
    BikeSetup s = BikeRig::testSetup();
    newBikeController& b = rig.spawn({0, BikeRig::kRestHeight}, s);
    rig.settle();
    if (gas) {
        b.btGasDown();
        rig.seconds(1.5f);
    }
    backLean ? b.btTurnBackClockwiseDown() : b.btRotateClockwiseDown();
    // At 50 steps a second, 1.2 s is 60 steps. The added half rounds to the nearest step, where a
    // plain cast could lose one to float error.
    const int holdSteps = static_cast<int>(hold * 50 + 0.5f);
    GroundLean r;
    // Length of the current unbroken run of steps with both wheels down and the body level.
    int level = 0;
    // A death breaks the bike apart: it may be gone by the end of the step.
    const engine::Ref<newBikeController> bike(&b);
    for (int i = 0; i < holdSteps + 200; ++i) {
        // The release comes before this step, so the lean acts during exactly holdSteps steps,
        // numbered 0 to holdSteps - 1.
        if (i == holdSteps) backLean ? b.btTurnBackClockwiseUp() : b.btRotateClockwiseUp();
        rig.steps(1);
        // The reference is tested first, because b may no longer exist after the step. Leaving
        // here also keeps the wheel and angle reads below away from a broken bike.
        if (!bike || bike->isDie) {
            r.died = true;
            break;
        }
        r.peak = std::max(r.peak, std::fabs(b.bodyAngle()));
        // One step off the ground or tilted 3 degrees or more sets the run back to zero, so a
        // bounce through level does not count as settled.
        level = i >= holdSteps && bothWheelsDown(rig, s) && std::fabs(b.bodyAngle()) < 3 ? level + 1 : 0;
        // Five level steps in a row are required, and the time is that of the first. With a hold
        // of 5 steps and the fifth level step at i = 24, the first was 20, which gives (20 - 5) *
        // 0.02 = 0.3 s after the release.
        if (level == 5 && r.settled < 0) r.settled = (i - 4 - holdSteps) * 0.02f;
    }
    return r;
}

const char* leanName(bool backLean, bool gas) {
    return backLean ? (gas ? "back lean on gas" : "back lean at rest") : (gas ? "forward lean on gas" : "forward lean at rest");
}

TEST(BikeFeel, AShortLeanTapPitchesTheBikeVisiblyAndItSettlesOnBothWheels) {
    struct Tap { float hold, minPeak, maxPeak, settleWithin; };
    // Each row is hold time, smallest and largest peak in degrees, and the time allowed to settle.
    // The lower bound matters as much as the upper: a tap must visibly move the bike.
    const Tap taps[] = {{0.1f, 10, 30, 1.0f}, {0.2f, 20, 50, 1.5f}};
    for (const Tap& tap : taps)
        for (bool backLean : {true, false})
            for (bool gas : {true, false}) {
                const GroundLean r = leanOnFlat(backLean, tap.hold, gas);
                SCOPED_TRACE(testing::Message() << leanName(backLean, gas) << ", tap of " << tap.hold << " s");
                EXPECT_FALSE(r.died);
                EXPECT_GE(r.peak, tap.minPeak);
                EXPECT_LE(r.peak, tap.maxPeak);
                // Needed beside the next check, which the -1 of a bike that never settled would
                // pass.
                EXPECT_GE(r.settled, 0) << "never settled";
                EXPECT_LE(r.settled, tap.settleWithin);
            }
}

// A lean held for 0.6 s may leave the bike on its back (the other lean rights it); held for
// 1.2 s it flips the bike onto the rider's head.
TEST(BikeFeel, OnlyALeanHeldForAboutASecondFlipsTheBikeOnFlatGround) {
    for (bool backLean : {true, false})
        for (bool gas : {true, false}) {
            SCOPED_TRACE(leanName(backLean, gas));
            // A death counts at any moment of the hold or of the 4 s after it, so the short hold
            // must also leave the bike alive once released.
            EXPECT_FALSE(leanOnFlat(backLean, 0.6f, gas).died);
            EXPECT_TRUE(leanOnFlat(backLean, 1.2f, gas).died);
        }
}

TEST(BikeFeel, AWheelieOnGasHoldsByFeatheringTheBackLean) {
    BikeRig rig(false);
    flat(rig);
    newBikeController& b = rig.spawn();
    rig.settle();
    b.btGasDown();
    rig.seconds(1.5f);
    bool pressed = false;
    // Start values that the first reading replaces. If the bike died within the first second they
    // would still pass both limits, so the check that it is alive is needed too.
    float lowest = 90, highest = 0;
    for (int i = 0; i < 200 && !b.isDie; ++i) {
        const float angle = b.bodyAngle();
        // Presses below 20 degrees, releases above 35 and changes nothing between. The gap keeps
        // the button from flipping at every step around one angle, and the bike swings on a little
        // past both marks, hence the wider limits of 10 and 55.
        if (!pressed && angle < 20) {
            b.btTurnBackClockwiseDown();
            pressed = true;
        } else if (pressed && angle > 35) {
            b.btTurnBackClockwiseUp();
            pressed = false;
        }
        rig.steps(1);
        // The first 50 steps, one second, lift the front wheel from the ground and are left out of
        // the range.
        if (i >= 50) {
            lowest = std::min(lowest, b.bodyAngle());
            highest = std::max(highest, b.bodyAngle());
        }
    }
    EXPECT_FALSE(b.isDie);
    EXPECT_GT(lowest, 10) << "the front wheel came down";
    EXPECT_LT(highest, 55) << "the wheelie ran away";
}

TEST(BikeFeel, HoldingAnAirLeanReaches180DegreesPerSecondWithinAFifthOfASecond) {
    for (bool clockwise : {true, false}) {
        BikeRig rig(false);
        // No ground is built, so the lean alone turns the bike.
        newBikeController& b = rig.spawn({0, 50});
        rig.steps(1);
        clockwise ? b.btRotateClockwiseDown() : b.btTurnBackClockwiseDown();
        int steps = 0;
        // The size of the spin is compared because the two leans turn opposite ways. The cap of 30
        // steps ends the loop if the speed is never reached; ten steps, or 0.2 s, is the limit
        // checked.
        while (steps < 30 && std::fabs(rig.body().angularVelocity()) < 180) {
            rig.steps(1);
            ++steps;
        }
        EXPECT_LE(steps, 10) << (clockwise ? "clockwise" : "counter-clockwise");
    }
}

TEST(BikeFeel, ReleasedInTheAirAForwardMovingBikeLevelsItself) {
    BikeRig rig(false);
    newBikeController& b = rig.spawn({0, 80});
    rig.steps(1);
    // The three bodies get the same speed, so the joints do not have to pull the wheels up to the
    // body's.
    for (engine::RigidBody* r : {&rig.body(), &rig.front(), &rig.back()}) r->setVelocity({8, 0});
    b.object().transform().setRotation(60);
    rig.steps(1);
    // Over 1.5 s the bike must come within 10 degrees of level at some moment and still be within
    // 25 at the end. It may overshoot, but not swing far away again.
    float lowest = 60;
    for (int i = 0; i < 75; ++i) {
        rig.steps(1);
        lowest = std::min(lowest, std::fabs(b.bodyAngle()));
    }
    EXPECT_LT(lowest, 10);
    EXPECT_LT(std::fabs(b.bodyAngle()), 25);
}

// A kicker with a 6 m transition up to 40 degrees, a 2 m drop onto a 30 degree landing.
TEST(BikeFeel, ABackflipOffAKickerAtFullSpeedLandsAndCountsOneFlip) {
    BikeRig rig(false);
    std::vector<engine::Vec2> pts = {{-20, 0}, {40, 0}};
    // Points every 2 degrees on a circle of radius 6 that leaves the flat ground smoothly at x =
    // 40. At 40 degrees the lip is at about (43.86, 1.40), which puts the start of the landing
    // slope at about (44.46, -0.60).
    for (float d = 2; d <= 40.01f; d += 2) pts.push_back({40 + 6 * std::sin(d * kDeg), 6 * (1 - std::cos(d * kDeg))});
    engine::Vec2 lip = pts.back();
    engine::Vec2 landing{lip.x + 0.6f, lip.y - 2};
    engine::Vec2 bottom{landing.x + 40 * std::cos(30 * kDeg), landing.y - 40 * std::sin(30 * kDeg)};
    pts.insert(pts.end(), {{lip.x + 0.3f, lip.y - 0.3f}, landing, bottom, {bottom.x + 15, bottom.y}, {bottom.x + 200, bottom.y}});
    course(rig, pts);
    newBikeController& b = rig.spawn();
    rig.settle();
    b.btGasDown();
    bool leaning = false, leaned = false;
    for (int i = 0; i < 500 && !b.isDie; ++i) {
        rig.steps(1);
        if (b.isDie) break;
        // Waits until the bike is off the ground and no more than 1 m short of the lip, so a hop
        // on the run-up does not start the flip. Since leaned stays true, the lean is pressed once
        // and not again after the landing.
        if (!leaned && !b.isGround && b.object().transform().position().x > lip.x - 1) {
            b.btTurnBackClockwiseDown();
            leaning = leaned = true;
        }
        // Released 20 degrees before the full turn, leaving the remaining spin to finish it. The
        // test needs bodyAngle to run on past 180 during a flip; an angle that wrapped to -20
        // would never meet this.
        if (leaning && b.bodyAngle() >= 340) {
            b.btTurnBackClockwiseUp();
            leaning = false;
        }
    }
    EXPECT_TRUE(leaned);
    EXPECT_FALSE(b.isDie) << bikeRunStats().deathCause;
    EXPECT_FLOAT_EQ(rig.session.flipsHanded(), 1);
}

// Numbers match within 1e-5, so 1 equals 1.0 and rounding in the text does no harm. Arrays need
// equal length and are compared element by element under the same rule. Other values, objects
// included, must be exactly equal, with no tolerance for numbers inside an object.
bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-5;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Every shipped bike template carries the set-up these targets were measured with.
TEST(BikeTemplates, EveryShippedTemplateCarriesTheTunedSetUp) {
    using nlohmann::json;
    const json reference = bikePrefab();
    // Flattens a template into one table of physics settings keyed by object name and component
    // type, such as "FrontWheel.RigidBody", so the order and nesting of objects do not matter. A
    // later component with the same object name and type replaces the earlier one.
    auto physics = [](const json& object) {
        json out = json::object();
        // A std::function because the walk calls itself for the children, which a lambda held in
        // auto cannot do by name.
        std::function<void(const json&)> walk = [&](const json& o) {
            std::string name = o.value("name", "");
            for (const json& c : o.value("components", json::array())) {
                std::string type = c.value("type", "");
                if (type != "RigidBody" && type.find("Collider") == std::string::npos && type != "HingeJoint") continue;
                json fields = c;
                fields.erase("type");
                out[name + "." + type] = fields;
            }
            // Of the positions, the two wheels' alone are kept, under their own key beside the
            // components.
            if (o.contains("position") && (name == "FrontWheel" || name == "BackWheel")) out[name + ".position"] = o["position"];
            for (const json& ch : o.value("children", json::array())) walk(ch);
        };
        walk(object);
        return out;
    };
    const json expected = physics(reference);
    int checked = 0;
    for (int skin = 0; skin < 18; ++skin) {
        std::string path = std::string(MOTOFLIP_SOURCE_ASSETS) + "/Bike/Bike" + std::to_string(skin) + ".json";
        std::ifstream in(path);
        if (!in) continue;  // templates not there yet
        // With exceptions turned off, bad JSON comes back as a discarded value, and the assertion
        // can then name the file.
        json shipped = json::parse(in, nullptr, false);
        ASSERT_FALSE(shipped.is_discarded()) << path;
        json actual = physics(shipped);
        // Goes through the reference and looks each entry up in the shipped file. Extra components
        // or fields in a shipped template are therefore not reported, while a missing component
        // ends the test.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            ASSERT_TRUE(actual.contains(it.key())) << path << ": missing " << it.key();
            if (!it->is_object()) {
                EXPECT_TRUE(sameValue(actual[it.key()], it.value())) << path << ": " << it.key() << " should be " << it->dump();
                continue;
            }
            // A field missing from the shipped component is read as null, so it fails against any
            // reference value that is not null itself.
            for (auto f = it->begin(); f != it->end(); ++f)
                EXPECT_TRUE(sameValue(actual[it.key()].value(f.key(), json()), f.value()))
                    << path << ": " << it.key() << "." << f.key() << " should be " << f.value().dump();
        }
        ++checked;
    }
    // With no template found nothing was compared, so the test is marked skipped and does not pass
    // by default.
    if (checked == 0) GTEST_SKIP() << "no bike templates under assets/Bike yet";
}

}  // namespace
}  // namespace game::test
