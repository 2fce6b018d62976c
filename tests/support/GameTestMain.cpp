// Test main of the game's and the app's tests: every engine and game type is registered.
#include <gtest/gtest.h>

#include "game/GameTypes.h"

int main(int argc, char** argv) {
    game::registerGameTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
