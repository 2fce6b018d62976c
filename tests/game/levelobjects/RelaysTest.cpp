// Trigger relays: CollisionPro's fixed order and single shot; CollisionDetection's restarted
// wait, its first-entry-only switch, projectiles turning a flap, and the released saw's drive
// removed seven seconds later.
#include "TrapRig.h"

#include <functional>

#include "engine/core/Tween.h"
#include "game/levelobjects/CarMove.h"
#include "game/levelobjects/CarPro.h"
#include "game/levelobjects/ChangeRigidbody.h"
#include "game/levelobjects/CollisionDetection.h"
#include "game/levelobjects/CollisionPro.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/Gun.h"
#include "game/levelobjects/GunPro.h"
#include "game/levelobjects/MoveDopath.h"
#include "game/levelobjects/MoveSaw.h"
#include "game/levelobjects/ParentMove.h"
#include "game/levelobjects/ReduceBodyType.h"
#include "game/levelobjects/RockFly.h"
#include "game/levelobjects/RotationN.h"
#include "game/levelobjects/RotationPro.h"
#include "game/levelobjects/SawMove.h"
#include "game/levelobjects/ScrollBar.h"
#include "game/levelobjects/SolMove.h"
#include "game/levelobjects/Steeths.h"
#include "game/levelobjects/TNTwithSaw.h"

namespace game::test {
namespace {

using engine::BodyType;

// One of every mechanism a CollisionPro can start, each with a way to see that it started.
class ProMechanisms : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        engine::Object* g = world().createObject("Gun");
        // The object is inactive while its fields are filled in, so the gun has its fire point,
        // ball and crate before setActive(true) below.
        g->setActive(false);
        gun = g->addComponent<Gun>();
        gun->isStart = true;
        gun->firePoint = world().createObject("GunPoint");
        gun->ball = engine::PrefabRef{"Test/Ball"};
        gunCrate = crate("GunCrate", {0, 0});
        gun->TNT = {gunCrate};
        g->setActive(true);

        volley = world().createObject("GunPro")->addComponent<GunPro>();
        volleyCrate = crate("VolleyCrate", {0, 0});
        volley->TNT = {volleyCrate};
        volley->firePoint = {world().createObject("VolleyPoint")};

        car = body("Car", {0, 0}, BodyType::Dynamic)->object().addComponent<CarMove>();
        carPro = world().createObject("CarPro")->addComponent<CarPro>();

        // The saw and the rocks start Static and the ball below starts Kinematic, because
        // started() reads a change to Dynamic as proof that the relay released them.
        saw = body("Saw", {0, 5}, BodyType::Static);
        sawCrate = world().createObject("SawCrate")->addComponent<TNTwithSaw>();
        sawCrate->Saw = &saw->object();
        sawCrate->TNT = crate("SawTNT", {0, 4});

        // SolMove has no letter in started(). The case that wires it ahead of RFly therefore
        // expects an empty string, which shows that the rocks were held back.
        sol = world().createObject("Sol")->addComponent<SolMove>();
        // The table test runs SetUp again on the same fixture. Without the clear, rocks[0] and
        // rocks[1] would still be the pair from the previous run.
        rocks.clear();
        for (int i = 0; i < 2; ++i) rocks.push_back(body("Rock", {10.0f + i, 5}, BodyType::Static)->object().addComponent<RockFly>());
        ball = body("Ball", {20, 5}, BodyType::Kinematic)->object().addComponent<ReduceBodyType>();
        path = world().createObject("Path")->addComponent<MoveDopath>();
        path->listVT = {{5, 0, 0}};
        path->time = 1;
        bar = world().createObject("Bar")->addComponent<RotationPro>();
        cart = body("Cart", {30, 5}, BodyType::Kinematic)->object().addComponent<ParentMove>();
        holder = world().createObject("Holder")->addComponent<ChangeRigidbody>();
        // A start through the holder is seen on the cart: ChangeRigidbody sets the go flag of its
        // parentMove, which started() reports as B.
        holder->parentMove = cart;
        frames(1);
        audio().clearHistory();
    }

    // What has started, as one letter each, in the relay's order.
    std::string started() {
        // Each mechanism is recognised by a trace it leaves: the layer of a crate, a body type, a
        // running tween or a flag. More than one start gives more than one letter, so comparing
        // the whole string also catches a relay that goes on after its first match.
        std::string s;
        // The two guns are observed through the crates they were given, which is why each gun has
        // a crate of its own.
        s += gunCrate->object().layer() == explosion::kSpentLayer ? "G" : "";
        s += volleyCrate->object().layer() == explosion::kSpentLayer ? "V" : "";
        s += car->run ? "C" : "";
        s += saw->bodyType() == BodyType::Dynamic ? "T" : "";
        // Both rocks must be Dynamic. A relay that released just the first entry of its list would
        // leave out the R.
        s += rocks[0]->rb->bodyType() == BodyType::Dynamic && rocks[1]->rb->bodyType() == BodyType::Dynamic ? "R" : "";
        s += ball->rb->bodyType() == BodyType::Dynamic ? "H" : "";
        // This trace lasts only as long as the tween, so it has to be read within the path's time
        // of 1 second.
        s += engine::tween::manager().isTweening(&path->object()) ? "M" : "";
        s += bar->ac ? "P" : "";
        s += cart->go ? "B" : "";
        s += carPro->run ? "K" : "";
        return s;
    }

    // Raw pointers to components that belong to the world's objects. They hold for one SetUp and
    // must be assigned again after each TearDown.
    Gun* gun = nullptr;
    TNT* gunCrate = nullptr;
    GunPro* volley = nullptr;
    TNT* volleyCrate = nullptr;
    CarMove* car = nullptr;
    CarPro* carPro = nullptr;
    engine::RigidBody* saw = nullptr;
    TNTwithSaw* sawCrate = nullptr;
    SolMove* sol = nullptr;
    std::vector<RockFly*> rocks;
    ReduceBodyType* ball = nullptr;
    MoveDopath* path = nullptr;
    RotationPro* bar = nullptr;
    ParentMove* cart = nullptr;
    ChangeRigidbody* holder = nullptr;
};

TEST_F(ProMechanisms, TheRelayStartsOnlyTheFirstThatHoldsInItsOrder) {
    // wire sets the relay's fields for one case, and started is the exact string expected from
    // started() afterwards.
    struct Case {
        const char* what;
        std::function<void(CollisionPro&)> wire;
        const char* started;
    };
    // Most cases wire two neighbours in the relay's order and expect the earlier one alone. With
    // GunPro and CarMove the answer is V; a swapped order would give C, and starting both would
    // give VC. The lambdas reach the mechanisms through the fixture when they are called, so they
    // use the pointers of the latest SetUp even though the table is built before it.
    const Case cases[] = {
        {"gun1 before a GunPro", [&](CollisionPro& r) { r.gun1 = true; r.Gun = gun; r.GunPro = volley; }, "G"},
        {"GunPro before CarMove", [&](CollisionPro& r) { r.GunPro = volley; r.CarMove = car; }, "V"},
        {"CarMove before TNTwSaw", [&](CollisionPro& r) { r.CarMove = car; r.TNTwSaw = true; r.TNTwithSaw = sawCrate; }, "C"},
        {"TNTwSaw before SolMove", [&](CollisionPro& r) { r.TNTwSaw = true; r.TNTwithSaw = sawCrate; r.SolMove = sol; }, "T"},
        {"SolMove before RFly", [&](CollisionPro& r) { r.SolMove = sol; r.RFly = true; r.RockFly = {rocks[0], rocks[1]}; }, ""},
        {"RFly (every rock) before HCircle",
         [&](CollisionPro& r) { r.RFly = true; r.RockFly = {rocks[0], rocks[1]}; r.HCircle = true; r.ReduceBodyType = ball; }, "R"},
        {"HCircle before moveDoP",
         [&](CollisionPro& r) { r.HCircle = true; r.ReduceBodyType = ball; r.moveDoP = true; r.MoveDopath = path; }, "H"},
        {"moveDoP before RotationP",
         [&](CollisionPro& r) { r.moveDoP = true; r.MoveDopath = path; r.RotationP = true; r.RotationPro = bar; }, "M"},
        {"RotationP before changeRB",
         [&](CollisionPro& r) { r.RotationP = true; r.RotationPro = bar; r.changeRB = true; r.ChangeRigidbody = holder; }, "P"},
        {"changeRB before _CarPro",
         [&](CollisionPro& r) { r.changeRB = true; r.ChangeRigidbody = holder; r.carProFlag = true; r.CarPro = carPro; }, "B"},
        {"_CarPro last", [&](CollisionPro& r) { r.carProFlag = true; r.CarPro = carPro; }, "K"},
        {"gun1 without a Gun stops the order there", [&](CollisionPro& r) { r.gun1 = true; r.GunPro = volley; }, ""},
        {"the flags the references decide are not read",
         [&](CollisionPro& r) { r.gunPro = true; r.Car = true; r.Sol = true; r.CarPro = carPro; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // TearDown comes first because the test framework has already run SetUp once. The
        // framework's own TearDown then closes the set made for the last case.
        TearDown();  // a fresh set of mechanisms for each case
        SetUp();
        auto* relay = world().createObject("Relay")->addComponent<CollisionPro>();
        c.wire(*relay);
        relay->onTriggerEnter(tagged("bike"));
        // Long enough for a relay with its default delay to act, and short enough that the 1
        // second path tween is still running when started() looks for it.
        run(0.05f);
        EXPECT_EQ(started(), c.started);
    }
}

// isF records that the entry was taken, and is set inside the callback, while the mechanism itself
// waits for timeDelay. The other tags must leave it false, or they would use up the single shot.
TEST_F(ProMechanisms, TheRelayFiresOnceAfterItsDelayAndOnlyForTheBike) {
    auto* relay = world().createObject("Relay")->addComponent<CollisionPro>();
    relay->RotationP = true;
    relay->RotationPro = bar;
    relay->timeDelay = 0.3f;
    for (const char* tag : {"shell", "shellTop", "ball", "Untagged"}) relay->onTriggerEnter(tagged(tag));
    EXPECT_FALSE(relay->isF);
    relay->onTriggerEnter(tagged("bike"));
    EXPECT_TRUE(relay->isF);
    // The delay is 0.3 s: at 0.25 s the bar must still rest, and at 0.35 s it must be turning.
    run(0.25f);
    EXPECT_FALSE(bar->ac);
    run(0.1f);
    EXPECT_TRUE(bar->ac);

    // Leaving and coming back does nothing more.
    relay->RotationP = false;
    // bar->ac is already true and could not show a second start, so the relay is rewired to the
    // path, whose tween would be new.
    relay->moveDoP = true;
    relay->MoveDopath = path;
    relay->onTriggerExit(tagged("bike"));
    relay->onTriggerEnter(tagged("bike"));
    // Longer than the 0.3 s delay but shorter than that delay plus the 1 s tween, so a second shot
    // would still be visible here.
    run(0.5f);
    EXPECT_FALSE(engine::tween::manager().isTweening(&path->object()));
}

class Detection : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        relay = world().createObject("Relay")->addComponent<CollisionDetection>();
        engine::Object* o = world().createObject("Spin");
        o->setActive(false);
        spin = o->addComponent<RotationN>();
        // With runStart off the spin waits for the relay. A spin begun on activation would add a
        // tween that runs() counts before any entry.
        spin->runStart = false;
        o->setActive(true);
        relay->RotationN = spin;
        // Cleared because a test may call SetUp again, and flapTweens() follows this pointer.
        flap = nullptr;
    }
    // Each run of the relay's actions adds a spin tween.
    size_t runs() const { return engine::tween::manager().count() - flapTweens(); }
    // isTweening gives true or false, so the flap is subtracted as one tween at most. Tweens on
    // other objects stay in runs(), and a test that adds them must allow for that.
    size_t flapTweens() const { return flap ? engine::tween::manager().isTweening(&flap->object()) : 0; }

    CollisionDetection* relay = nullptr;
    RotationN* spin = nullptr;
    Steeths* flap = nullptr;
};

TEST_F(Detection, EntriesCloseTogetherGiveOneRunTimedFromTheLast) {
    // The first entry alone would act at 0.3 s. The second comes at 0.2 s and moves that to 0.5 s,
    // so there is no run at 0.4 s and one at 0.55 s. The further second shows that the first wait
    // was dropped, not just delayed.
    relay->time = 0.3f;
    relay->onTriggerEnter(tagged("bike"));
    run(0.2f);
    relay->onTriggerEnter(tagged("bike"));  // another bike collider: the wait starts again
    run(0.2f);
    EXPECT_EQ(runs(), 0u);
    run(0.15f);
    EXPECT_EQ(runs(), 1u);
    run(1);
    EXPECT_EQ(runs(), 1u);
}

TEST_F(Detection, TheFirstEntryOnlyWhenTouch1IsSet) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once);
        TearDown();
        SetUp();
        // canTouch turns true when an entry has been used up under Touch_1. With Touch_1 off it
        // stays false and the second entry adds a second spin.
        relay->Touch_1 = once;
        relay->onTriggerEnter(tagged("bike"));
        run(2);
        relay->onTriggerEnter(tagged("bike"));
        run(2);
        EXPECT_EQ(runs(), once ? 1u : 2u);
        EXPECT_EQ(relay->canTouch, once);
    }
}

TEST_F(Detection, ItActsInTheFrameAfterTheEntryNotInTheCallback) {
    relay->onTriggerEnter(tagged("bike"));
    EXPECT_EQ(runs(), 0u);
    frames(1);
    EXPECT_EQ(runs(), 1u);
    for (const char* tag : {"shell", "shellTop", "Untagged"}) relay->onTriggerEnter(tagged(tag));
    frames(2);
    EXPECT_EQ(runs(), 1u);
}

TEST_F(Detection, AProjectileTurnsTheFlapAtOnceEveryTimeButIsNoEntry) {
    // Touch_1 is on so that a projectile wrongly taken as an entry would set canTouch and block
    // the bike's entry further down.
    relay->Touch_1 = true;
    relay->onTriggerEnter(tagged("ball"));  // no flap yet: nothing, and not an entry
    EXPECT_FALSE(relay->canTouch);
    frames(2);
    EXPECT_EQ(runs(), 0u);

    flap = world().createObject("Flap")->addComponent<Steeths>();
    flap->anpha = 90;
    flap->time = 1;
    relay->st = flap;
    relay->onTriggerEnter(tagged("bike"));
    run(0.1f);  // the entry turned the flap too
    EXPECT_EQ(runs(), 1u);
    EXPECT_TRUE(relay->canTouch);
    // The bike's entry left a tween on the flap. It is removed so that the next isTweening check
    // can be satisfied by the projectile alone.
    engine::tween::killTweens(&flap->object());
    const float from = flap->transform().rotation();
    relay->onTriggerEnter(tagged("ball"));  // whatever Touch_1 and canTouch hold
    EXPECT_TRUE(engine::tween::manager().isTweening(&flap->object()));  // at once
    run(0.5f);
    // Half of the flap's 1 second has passed, so it is halfway from where it stood to 90. From 10
    // degrees, for example, that is 10 + 80 / 2 = 50.
    EXPECT_NEAR(flap->transform().rotation(), from + (90 - from) / 2, 2);
}

TEST_F(Detection, EveryMechanismIsServedAndAReleasedSawLosesItsDrive7SecondsLater) {
    engine::Object* barObject = world().createObject("Bar");
    auto* bar = barObject->addComponent<ScrollBar>();
    bar->vt = {4, 0};
    bar->time = 1;
    auto* slide = world().createObject("Slide")->addComponent<MoveSaw>();
    slide->vt = {0, 4};
    engine::RigidBody* sawBody = body("Saw", {0, 10}, BodyType::Kinematic);
    // Without gravity the saw does not fall during the seven seconds, whatever its body type
    // becomes.
    sawBody->setGravityScale(0);
    auto* saw = sawBody->object().addComponent<SawMove>();
    relay->sc = bar;
    relay->moveSaw = slide;
    relay->SawMove = saw;
    // The second entry at the end must be accepted, so the relay may not be limited to its first.
    relay->Touch_1 = false;
    frames(1);

    relay->onTriggerEnter(tagged("bike"));
    run(0.1f);
    EXPECT_TRUE(engine::tween::manager().isTweening(barObject));
    EXPECT_TRUE(slide->action);
    EXPECT_TRUE(saw->isMove);
    EXPECT_EQ(runs() - 1, 1u);  // the spin, beside the bar's slide
    // These waits bracket the seven seconds: 0.1 + 6.8 = 6.9 s, when the drive is still there, and
    // then 7.1 s, when it is gone.
    run(6.8f);
    EXPECT_NE(sawBody->object().getComponent<SawMove>(), nullptr);
    run(0.2f);
    EXPECT_EQ(sawBody->object().getComponent<SawMove>(), nullptr);  // the drive is gone, the saw stays
    EXPECT_FALSE(sawBody->object().isDestroyed());

    // relay->SawMove was set to a component that no longer exists. This entry checks that the
    // relay copes with such a reference and does not put the drive back.
    relay->onTriggerEnter(tagged("bike"));  // the removed drive is skipped
    run(0.1f);
    EXPECT_EQ(sawBody->object().getComponent<SawMove>(), nullptr);
}

}  // namespace
}  // namespace game::test
