// Finger ids and gamepad axes as keys: the stateful part of turning platform input into events.
#include <gtest/gtest.h>

#include "engine/core/InputMapping.h"

namespace engine {
namespace {

TEST(InputMappingTest, EachFingerKeepsItsIdAndLiftedIdsAreReused) {
    FingerIds ids;
    EXPECT_EQ(ids.press(9001), 1);
    EXPECT_EQ(ids.press(42), 2);
    EXPECT_EQ(ids.press(9001), 1);  // a repeated down keeps the id
    EXPECT_EQ(ids.find(42), 2);
    EXPECT_EQ(ids.lift(9001), 1);
    EXPECT_EQ(ids.find(9001), std::nullopt);
    EXPECT_EQ(ids.press(7), 1);     // the lowest free id
    EXPECT_EQ(ids.press(8), 3);
    EXPECT_EQ(ids.lift(12345), std::nullopt);  // never seen going down: no event
    EXPECT_EQ(ids.held(), 3u);
}

std::vector<std::string> keys(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events) out.push_back((e.type == InputEvent::Type::KeyDown ? "+" : "-") + e.key);
    return out;
}

TEST(InputMappingTest, AxesPressPastHalfWayAndReleaseBelowAThird) {
    AxisKeys axes;
    std::vector<InputEvent> out;
    const int values[] = {10000, 17000, 12000, 17000, 9000, -20000, 0};
    for (int v : values) axes.update(0, 0, v, "Pad:LeftX-", "Pad:LeftX+", out);
    EXPECT_EQ(keys(out), (std::vector<std::string>{"+Pad:LeftX+", "-Pad:LeftX+", "+Pad:LeftX-", "-Pad:LeftX-"}));

    // A trigger has one direction; a pad that goes away lets go of what it held.
    out.clear();
    axes.update(0, 5, 30000, nullptr, "Pad:RightTrigger", out);
    axes.update(1, 5, 30000, nullptr, "Pad:RightTrigger", out);
    axes.update(0, 5, -30000, nullptr, "Pad:RightTrigger", out);  // no negative key to press
    axes.release(1, out);
    axes.release(1, out);
    EXPECT_EQ(keys(out), (std::vector<std::string>{"+Pad:RightTrigger", "+Pad:RightTrigger", "-Pad:RightTrigger",
                                                   "-Pad:RightTrigger"}));
}

}  // namespace
}  // namespace engine
