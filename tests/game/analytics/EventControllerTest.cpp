// The analytics gateway: each operation hands the client one event with its parameters in the
// order of the arguments, texts as texts and the two number kinds as numbers; one copy only.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/analytics/EventController.h"
#include "tests/game/analytics/EventRecorder.h"

namespace game {
namespace {

// Checks the gateway by calling its operations directly and comparing what reaches a recording
// client, written as one line of text per event. The factory must be in place before the component
// is added, and no frame runs in SetUp, so the gateway has to be usable as soon as addComponent
// returns. TearDown destroys the world before it empties the factory, which captures the fixture.
class EventControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        EventController::clientFactory = [this] { return std::make_unique<test::RecordingAnalyticsClient>(log); };
        events = world->createObject("EventController")->addComponent<EventController>();
    }
    void TearDown() override {
        world.reset();
        EventController::clientFactory = {};
    }
    test::EventLog log;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    EventController* events = nullptr;
};

TEST_F(EventControllerTest, EachOperationSendsItsParametersInTheOrderOfItsArguments) {
    // Wrapping each call in a function of the same shape lets operations with different numbers of
    // arguments share one table. The expected text marks numbers with #, so rate_star=#4 fails if
    // the 4 is sent as text; a bool is expected as the text True or False.
    struct Case { std::function<void(EventController&)> call; const char* sent; };
    const Case cases[] = {
        {[](EventController& e) { e.LogEvent0ParamValue("open_shop"); }, "open_shop()"},
        {[](EventController& e) { e.LogEvent1ParamValueString("get_skin", "name_skin", "CoinSkin3"); },
         "get_skin(name_skin=CoinSkin3)"},
        {[](EventController& e) { e.LogEvent1ParamValueLong("rate_submit", "rate_star", 4.0f); },
         "rate_submit(rate_star=#4)"},
        {[](EventController& e) { e.LogEvent1ParamValueBool("flag", "on", true); }, "flag(on=True)"},
        {[](EventController& e) { e.LogEvent1ParamValueBool("flag", "on", false); }, "flag(on=False)"},
        {[](EventController& e) { e.LogEvent2ParamValue("general_user_active", "day", "session", "2", "9"); },
         "general_user_active(day=2,session=9)"},
        {[](EventController& e) { e.LogEvent3ParamValue("level_win", "level_name", "day", "session", "A07", "1", "3"); },
         "level_win(level_name=A07,day=1,session=3)"},
        {[](EventController& e) { e.LogEvent4ParamValue("x", "a", "b", "c", "d", "1", "2", "3", "4"); }, "x(a=1,b=2,c=3,d=4)"},
        {[](EventController& e) {
             // The six names come first and the six values after them, paired by position. Only
             // the first value is a float; the micros travel as text.
             e.LogEvent6ParamValue("paid_ad_impressions", "value", "valuemicros", "precision", "currency", "adunitid",
                                   "network", 0.5f, "500000", "Estimated", "USD", "unit", "Adapter");
         },
         "paid_ad_impressions(value=#0.5,valuemicros=500000,precision=Estimated,currency=USD,adunitid=unit,"
         "network=Adapter)"},
    };
    for (const Case& c : cases) {
        // Clearing first makes the size check mean exactly one event per call, and the ASSERT
        // guards the index that follows.
        log.events.clear();
        c.call(*events);
        ASSERT_EQ(log.events.size(), 1u) << c.sent;
        EXPECT_EQ(log.events[0].text(), c.sent);
    }
    // The float is widened, not rounded through text.
    events->LogEvent1ParamValueLong("loading_end", "loading_time", 0.1f);
    // Reads the stored double instead of text(), which prints six digits and would show 0.1 either
    // way. Widening 0.1f gives about 0.1000000015, which differs from the double 0.1.
    EXPECT_EQ(std::get<double>(log.events.back().parameters[0].value), static_cast<double>(0.1f));
}

TEST_F(EventControllerTest, ASecondCopyRemovesItselfAndTheFirstStaysTheGateway) {
    engine::Object* second = world->createObject("EventController (2)");
    second->addComponent<EventController>();
    // The copy's object is gone after this frame, so the test looks it up by name and does not use
    // the pointer second again.
    world->frame(1.0f / 60);
    EXPECT_EQ(EventController::instance.get(), events);
    EXPECT_EQ(world->find("EventController (2)"), nullptr);
}

}  // namespace
}  // namespace game
