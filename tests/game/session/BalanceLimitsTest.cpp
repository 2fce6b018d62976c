// Remote amounts and stored values that would wrap the coin balance or a counter: a table amount
// outside its sane range pays the built-in amount instead, and the balance and the finish count
// stop at their end.
#include "SessionFixture.h"

#include "game/session/LevelRecords.h"

namespace game::test {
namespace {

class BalanceLimits : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        writeLevel("A01");
        Data::Map_load_oder("A01_A00");
    }
    // A three-star finish with the panel open and the coins paid.
    void finishWithThreeStars() {
        Data::levelSelected(1);
        buildScene();
        frames(1);
        seamless->time = 5;
        game->timeL = 5;
        game->Finished();
        run(2.1f);
    }
};

TEST_F(BalanceLimits, ATableAmountOutsideItsRangePaysTheBuiltInAmount) {
    struct Case { const char* table; int paid; };
    const Case cases[] = {
        {R"({"star_3":2147483647})", 1500},
        {R"({"star_3":-100000})", 1500},
        {R"({"star_3":1000001})", 1500},
        {R"({"star_3":2500})", 2500},
    };
    for (const Case& c : cases) {
        Data::countCoin(1500);
        Data::Coin_levelcomplete(c.table);
        engine::log::Capture capture;
        finishWithThreeStars();
        EXPECT_EQ(Data::countCoin(), 1500 + c.paid) << c.table;
        if (c.paid == 1500) {
            EXPECT_TRUE(capture.contains("member 'star_3' holds")) << c.table;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(BalanceLimits, TheBalanceAndTheFinishCountStopAtTheirEnd) {
    Data::countCoin(Data::kMaxCount - 100);
    Data::countCompleteLevel(2147483647);  // saturates as it is written
    EXPECT_EQ(Data::countCompleteLevel(), Data::kMaxCount);
    finishWithThreeStars();
    EXPECT_EQ(Data::countCoin(), Data::kMaxCount);
    EXPECT_EQ(Data::countCompleteLevel(), Data::kMaxCount);
    game->ActionBonusCoinLC();  // the double-coins video pays on top
    EXPECT_EQ(Data::countCoin(), Data::kMaxCount);
}

}  // namespace
}  // namespace game::test
