// The session's part of the headless run report.
#include "SessionFixture.h"

#include "game/bike/newBikeController.h"
#include "game/session/SessionReport.h"

namespace game::test {
namespace {

// Fills the run report from a live world twice, once during the ride and once after the finish,
// and compares it with the state of the scene. The bike is a bare object with a controller, placed
// by hand, so its position is known.
class ReportTest : public SessionTest {};

TEST_F(ReportTest, DescribesTheRunAtItsEnd) {
    writeLevel("A00");
    writeLevel("A01");
    Data::Map_load_oder("A01_A02");
    buildScene();
    frames(1);
    engine::Object* rider = world().createObject("bike");
    rider->transform().setPosition(engine::Vec3{4, 2, 0});
    rider->addComponent<newBikeController>();
    game->StartTime();
    // The report gives the bike's last seen position, so frames must run while the bike still
    // exists.
    run(1.0f);

    nlohmann::ordered_json report;
    fillSessionReport(world(), report);
    EXPECT_EQ(report["levelName"], "A01");
    EXPECT_EQ(report["bike"]["x"], 4);
    EXPECT_EQ(report["bike"]["y"], 2);
    EXPECT_EQ(report["bike"]["isDie"], false);
    EXPECT_EQ(report["clock"], textOf(game->textTime));
    EXPECT_EQ(report["finished"], false);
    EXPECT_EQ(report["panel"], nullptr);
    for (const char* key : {"stars", "coins", "levelUnlock", "countRevive", "flips", "deaths", "deathCause"})
        EXPECT_TRUE(report.contains(key)) << key;

    world().destroy(rider);  // a death: the bike breaks apart
    game->Finished();
    // The finish panel shows only after a wait, so the run goes on for 2.1 seconds before the
    // second report.
    run(2.1f);
    report = {};
    fillSessionReport(world(), report);
    EXPECT_EQ(report["bike"]["x"], 4);  // where it was last seen
    EXPECT_EQ(report["bike"]["isDie"], true);
    EXPECT_EQ(report["finished"], true);
    EXPECT_EQ(report["stars"], 3);
    // Three stars pay 1500 coins here, as no coin table has been stored.
    EXPECT_EQ(report["coins"], 1500);
    EXPECT_EQ(report["levelUnlock"], 2);
    EXPECT_EQ(report["panel"], "PanelFinished");
}

}  // namespace
}  // namespace game::test
