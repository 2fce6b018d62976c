// Test main of the engine's tests: the engine's types only, so these binaries link no game code.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
