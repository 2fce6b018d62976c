// Jump pads and the flap a relay turns.
#include "LevelObjectRig.h"
#include "engine/core/World.h"
#include "game/levelobjects/Steeths.h"

namespace game::test {
namespace {

class Pads : public LevelObjectTest {
protected:
    Steeths& flap(float anpha, float time) {
        engine::Object* o = rig.world.createObject("Flap");
        rig.world.createObject("Blade", o)->setLayer(15);
        auto* s = o->addComponent<Steeths>();
        s->anpha = anpha;
        s->time = time;
        return *s;
    }
};

TEST_F(Pads, AFlapTurnsLinearlyTheShortestWayOrByTheFullDifference) {
    struct Case { float from, to; bool full; float halfway, end; };
    const Case cases[] = {{0, 90, false, 45, 90}, {0, 270, false, -45, 270}, {0, 270, true, 135, 270},
                          {350, 10, false, 360, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << (c.full ? " full" : ""));
        Steeths& s = flap(c.to, 1);
        s.is360 = c.full;
        s.transform().setRotation(c.from);
        rig.steps(1);
        s.rotations();
        rig.seconds(0.5f);
        EXPECT_NEAR(s.transform().rotation(), c.halfway, 0.5f);
        rig.seconds(0.55f);
        EXPECT_NEAR(s.transform().rotation(), c.end, 1e-3);
    }
}

TEST_F(Pads, AFlapMovesItsPartToThePassingLayerAndSwitchesOnItsPadLater) {
    Steeths& s = flap(60, 1);
    engine::Object* part = rig.world.createObject("Part");
    engine::Object* pad = rig.world.createObject("Pad");
    pad->setActive(false);
    s.useChild = true;
    s.child = part;
    s.useJump = true;
    s.Jump = pad;
    s.timeDelays = 0.4f;
    rig.steps(1);
    s.rotations();
    EXPECT_EQ(part->layer(), 15);
    rig.seconds(0.35f);
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_EQ(s.object().children().front()->layer(), 15);
    rig.seconds(0.1f);
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_EQ(s.object().children().front()->layer(), 0) << "the flap's first child is back on layer 0";
}

TEST_F(Pads, AFlapWithBikeNotMoveBlocksTheControlsFromTheStartUntilItsTurnIsDone) {
    Steeths& s = flap(60, 1.5f);
    s.bikeNotMove = true;
    rig.steps(1);
    EXPECT_TRUE(game->bikeNotMove) << "from the level's start";
    rig.seconds(5);
    EXPECT_TRUE(game->bikeNotMove) << "as long as the relay does not fire";
    s.rotations();
    rig.seconds(1.45f);
    EXPECT_TRUE(game->bikeNotMove);
    rig.seconds(0.1f);
    EXPECT_FALSE(game->bikeNotMove);
}

}  // namespace
}  // namespace game::test
