// The small level pieces: bodies released to physics, revealed objects, the sometimes-shout,
// the sliding bar, the box stack, the driving platform.
#include "TrapRig.h"

#include "game/levelobjects/Bin.h"
#include "game/levelobjects/ChangeRigidbody.h"
#include "game/levelobjects/ListBox.h"
#include "game/levelobjects/OnTrap.h"
#include "game/levelobjects/ParentMove.h"
#include "game/levelobjects/ReduceBodyType.h"
#include "game/levelobjects/RigidbodyNomal.h"
#include "game/levelobjects/RockFly.h"
#include "game/levelobjects/ScrollBar.h"
#include "game/levelobjects/SoundFly.h"
#include "game/levelobjects/WaitDestroy.h"

namespace game::test {
namespace {

using engine::BodyType;

class SmallPieces : public TrapRig {
protected:
    // The component must share the object with the body. Tests that use it assign no rb, yet Bin's
    // rb is read back further down as the body it was put on.
    template <class T>
    T* on(engine::RigidBody* rb) {
        return rb->object().addComponent<T>();
    }
};

TEST_F(SmallPieces, ARockIsReleasedFreedToTurnAndThrown) {
    engine::RigidBody* rb = body("Rock", {0, 0}, BodyType::Static);
    rb->setMass(2);
    // Rotation is frozen first so that the check after Fly() can see it being freed.
    rb->setFreezeRotation(true);
    auto* rock = on<RockFly>(rb);
    rock->force = 10;
    // The direction has length 5 and is brought to length 1 before the force is applied: (-0.6,
    // 0.8) * 10 = (-6, 8), and a mass of 2 makes that (-3, 4). Used at full length it would give
    // (-15, 20).
    rock->derection = {-3, 4};
    rock->Fly();
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    EXPECT_FALSE(rb->freezeRotation());
    EXPECT_NEAR(rb->velocity().x, -3, 1e-3f);  // (-6, 8) on 2 kg
    EXPECT_NEAR(rb->velocity().y, 4, 1e-3f);
}

TEST_F(SmallPieces, ReleasedBodiesFall) {
    engine::RigidBody* a = body("Ball", {0, 10}, BodyType::Kinematic);
    on<ReduceBodyType>(a)->Action();
    engine::RigidBody* b = body("B", {3, 10}, BodyType::Static);
    engine::RigidBody* c = body("C", {6, 10}, BodyType::Static);
    engine::Object* zone = world().createObject("Drop");
    auto* drop = zone->addComponent<RigidbodyNomal>();
    drop->listRB = {&b->object(), &c->object()};
    // The top of the bike does not release the bodies; the shell does, and it releases the whole
    // list in one entry.
    drop->onTriggerEnter(tagged("shellTop"));
    EXPECT_EQ(b->bodyType(), BodyType::Static);
    drop->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(b->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(c->bodyType(), BodyType::Dynamic);
    run(0.5f);
    for (auto* r : {a, b, c}) EXPECT_LT(r->object().transform().position().y, 9.5f) << r->object().name;

    // Acts at every entry; isTouch set in the level data switches it off.
    b->setBodyType(BodyType::Static);
    drop->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(b->bodyType(), BodyType::Dynamic);
    b->setBodyType(BodyType::Static);
    // Entries do not set isTouch themselves, as the second release above shows, so the test has to
    // set it by hand.
    drop->isTouch = true;
    drop->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(b->bodyType(), BodyType::Static);
}

TEST_F(SmallPieces, TheTopOfTheBikeRevealsAndStillCountsAsATouch) {
    engine::Object* hidden = world().createObject("Spikes");
    hidden->setActive(false);
    auto* trap = world().createObject("Trap")->addComponent<OnTrap>();
    trap->needOn = hidden;
    trap->onTriggerEnter(tagged("bike"));
    EXPECT_FALSE(hidden->activeSelf());
    trap->onTriggerEnter(tagged("shellTop"));
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(trap->isTouch);
    // Hidden again so that another reveal can be seen. The shell has not entered before, but the
    // top's entry has already set isTouch, and that is enough to shut the shell out.
    hidden->setActive(false);
    trap->onTriggerEnter(tagged("shell"));  // the body only the first time
    EXPECT_FALSE(hidden->activeSelf());
    trap->onTriggerEnter(tagged("shellTop"));  // the top at every entry
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(SmallPieces, TheShoutPlaysAtMostOnceAndNeverBelowTwo) {
    auto* quiet = world().createObject("Quiet")->addComponent<SoundFly>();
    // end bounds the random draw, and a draw below 2 is silent, so with 1.9 no entry can shout.
    // touchEd is still set: the first shell entry uses up the chance whether or not a sound plays.
    quiet->end = 1.9f;
    for (int i = 0; i < 3; ++i) quiet->onTriggerEnter(tagged("shell"));
    EXPECT_TRUE(quiet->touchEd);
    EXPECT_EQ(plays("Sounds/hoo"), 0);

    // With the default about three in four objects shout, each once.
    int shouted = 0;
    for (int i = 0; i < 200; ++i) {
        auto* s = world().createObject("Shout")->addComponent<SoundFly>();
        s->onTriggerEnter(tagged("bike"));
        EXPECT_FALSE(s->touchEd);
        // The play history grows over all 200 objects, so each object is judged by the difference
        // across its own two entries.
        const int before = plays("Sounds/hoo");
        s->onTriggerEnter(tagged("shell"));
        s->onTriggerEnter(tagged("shell"));
        const int now = plays("Sounds/hoo");
        EXPECT_LE(now - before, 1);
        shouted += now - before;
    }
    // Three in four of 200 is 150. The spread of such a count is about 6, so limits 30 away on
    // either side are hardly ever passed by chance.
    EXPECT_GT(shouted, 120);
    EXPECT_LT(shouted, 180);
}

TEST_F(SmallPieces, WaitDestroyRemovesItsObjectLaterOrAtOnce) {
    auto* later = world().createObject("Later")->addComponent<WaitDestroy>();
    auto* now = world().createObject("Now")->addComponent<WaitDestroy>();
    // Destroys() takes effect by the next frame, while wait() lets the object live for time. After
    // one frame only the second object is left, and half a second later it is gone too.
    later->time = 0.5f;
    later->wait();
    now->Destroys();
    frames(1);
    EXPECT_TRUE(roots("Now").empty());
    EXPECT_EQ(roots("Later").size(), 1u);
    run(0.5f);
    EXPECT_TRUE(roots("Later").empty());
}

TEST_F(SmallPieces, TheBarSlidesShowsItsChildAndSlidesBack) {
    engine::Object* bar = world().createObject("Bar");
    bar->transform().setPosition(engine::Vec2{1, 1});
    engine::Object* child = world().createObject("Child");
    child->setActive(false);
    auto* sb = bar->addComponent<ScrollBar>();
    // The instance is available as soon as the component is added, before any frame has run.
    EXPECT_EQ(ScrollBar::instance.get(), sb);
    // vt is the place to slide to, not a distance: from x = 1 to x = 5 in 2 seconds, which puts
    // the bar at 3 after 1 second.
    sb->vt = {5, 1};
    sb->time = 2;
    sb->child = child;
    frames(1);
    sb->action();
    run(0.45f);
    EXPECT_FALSE(child->activeSelf());
    run(0.1f);
    EXPECT_TRUE(child->activeSelf());  // shown before the slide ends
    run(0.45f);
    EXPECT_NEAR(bar->transform().position().x, 3, 0.05f);  // linear: halfway at 1 s
    sb->resetVT();
    run(0.21f);
    EXPECT_NEAR(bar->transform().position().x, 1, 1e-4f);  // back in a tenth of the time
    // The slide out had 1 second left when resetVT() was called. Waiting 2 seconds shows that it
    // does not take hold again and pull the bar towards x = 5.
    run(2);
    EXPECT_NEAR(bar->transform().position().x, 1, 1e-4f);  // the slide out was stopped
}

class Boxes : public SmallPieces {
protected:
    ListBox* stack(int boxes) {
        auto* list = world().createObject("Stack")->addComponent<ListBox>();
        for (int i = 0; i < boxes; ++i) {
            engine::RigidBody* rb = body("Box", {static_cast<float>(i), 0}, BodyType::Static);
            // Without gravity, the speed of a released box comes from the throw or the torque
            // alone, and can be compared exactly.
            rb->setGravityScale(0);
            list->listBin.push_back(on<Bin>(rb));
        }
        return list;
    }
    static engine::RigidBody& rb(const engine::Ref<Bin>& b) { return *b->rb; }
};

TEST_F(Boxes, OnlyChoicesOneAndTwoDoAnything) {
    for (int choice : {0, 3, -1}) {
        SCOPED_TRACE(choice);
        ListBox* list = stack(2);
        list->chooseCollsion = choice;
        // Force and range are given real values, so that boxes staying Static is due to the choice
        // and not to a throw of zero strength. The entry itself still counts, as canTouch shows.
        list->ForceMax = list->ForceMin = 5;
        list->xMax = list->yMax = 1;
        list->onTriggerEnter(tagged("shell"));
        EXPECT_TRUE(list->canTouch);
        run(0.1f);
        for (auto& b : list->listBin) EXPECT_EQ(rb(b).bodyType(), BodyType::Static);
    }
}

TEST_F(Boxes, AThrowWithNoSidewaysRangeGoesStraightUpEachBoxWithItsOwnDraw) {
    ListBox* list = stack(3);
    list->ForceMin = 2;
    list->ForceMax = 6;
    // Equal limits leave the draw no room, so the direction is exactly (0, 1) and Force is the one
    // value that varies between boxes.
    list->xMIn = list->xMax = 0;
    list->yMin = list->yMax = 1;
    list->onTriggerEnter(tagged("bike"));
    // The bike tag does not use up the stack's single entry; the shell on the next line does.
    EXPECT_FALSE(list->canTouch);
    list->onTriggerEnter(tagged("shell"));
    frames(1);
    EXPECT_EQ(rb(list->listBin[0]).bodyType(), BodyType::Static);  // after timeDelay
    run(0.02f);
    std::vector<float> forces;
    for (auto& b : list->listBin) {
        EXPECT_EQ(rb(b).bodyType(), BodyType::Dynamic);
        EXPECT_FLOAT_EQ(b->x, 0);
        EXPECT_FLOAT_EQ(b->y, 1);
        EXPECT_GE(b->Force, 2);
        EXPECT_LE(b->Force, 6);
        EXPECT_NEAR(rb(b).velocity().x, 0, 1e-5f);
        // The throw is an impulse: the speed is Force divided by mass, so a Force of 3 on a mass
        // of 2 would give 1.5.
        EXPECT_NEAR(rb(b).velocity().y, b->Force / rb(b).mass(), 1e-3f);
        forces.push_back(b->Force);
    }
    // Two equal draws are let through. The check fails when all three match, as they would if one
    // draw were shared by the stack.
    EXPECT_FALSE(forces[0] == forces[1] && forces[1] == forces[2]);
    // A second throw would add its own impulse, so an unchanged speed shows that this entry was
    // ignored.
    list->onTriggerEnter(tagged("shell"));  // once per level
    run(0.1f);
    EXPECT_NEAR(rb(list->listBin[0]).velocity().y, forces[0] / rb(list->listBin[0]).mass(), 1e-3f);
}

TEST_F(Boxes, AToppleTurnsEachBoxByATorqueForOneStep) {
    ListBox* list = stack(2);
    list->chooseCollsion = 2;
    list->onTriggerEnter(tagged("shell"));
    run(0.03f);  // the delay, then one physics step
    for (auto& b : list->listBin) {
        EXPECT_EQ(rb(b).bodyType(), BodyType::Dynamic);
        EXPECT_GT(rb(b).angularVelocity(), 0);
    }
    const float spin = rb(list->listBin[0]).angularVelocity();
    run(0.1f);
    // The spin may stay or slow down but not grow; a torque repeated in each step would raise it
    // during this 0.1 s.
    EXPECT_LE(rb(list->listBin[0]).angularVelocity(), spin + 1e-3f);  // a force for one step, not a push every step
}

TEST_F(Boxes, ABoxMetByTheExplosionTagBecomesGround) {
    ListBox* list = stack(1);
    // The box's own trigger is called here, not the stack's, and the shell leaves its layer alone.
    list->listBin[0]->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(list->listBin[0]->object().layer(), 0);
    list->listBin[0]->onTriggerEnter(tagged("BinEx"));
    EXPECT_EQ(list->listBin[0]->object().layer(), 8);
}

TEST_F(SmallPieces, APlatformDrivesAtItsSpeedFallsFreelyAndAStopperEndsTheDrive) {
    engine::RigidBody* rb = body("Cart", {0, 10}, BodyType::Kinematic);
    auto* cart = on<ParentMove>(rb);
    cart->v = -3;
    auto* holder = world().createObject("Holder")->addComponent<ChangeRigidbody>();
    holder->parentMove = cart;
    // The platform waits for ChangeRB(), however long the level has been running.
    run(0.2f);
    EXPECT_FALSE(cart->go);
    holder->ChangeRB();
    EXPECT_TRUE(cart->go);
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    run(0.5f);
    // The drive holds the sideways speed at v and leaves the vertical speed to gravity.
    EXPECT_NEAR(rb->velocity().x, -3, 1e-4f);  // to the left
    EXPECT_LT(rb->velocity().y, -2);           // and falling
    cart->onTriggerEnter(tagged("stopAC"));
    EXPECT_FALSE(cart->go);
    // A moving body would keep its -3 even with the drive off. Starting from rest, a drive that
    // was still on would bring the speed back.
    rb->setVelocity({0, 0});
    run(0.1f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
}

}  // namespace
}  // namespace game::test
