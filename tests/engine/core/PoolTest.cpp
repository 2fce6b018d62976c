// Objects and components come from a pool: memory given back is given out again, so scenes built
// over and over take no more from the system.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Pool.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

TEST(Pool, FreedBlocksAreGivenOutAgainBySize) {
    void* a = pool::allocate(40);
    void* b = pool::allocate(200);
    pool::release(a, 40);
    EXPECT_EQ(pool::allocate(33), a) << "the same size step (48 bytes) takes the block back";
    EXPECT_NE(pool::allocate(40), b);
    pool::release(b, 200);
    void* big = pool::allocate(1 << 20);  // past the pooled sizes: straight from the system
    ASSERT_NE(big, nullptr);
    pool::release(big, 1 << 20);
}

TEST(Pool, AWorldBuiltAgainReusesTheMemoryOfTheOneBefore) {
    World world;
    auto build = [&] {
        std::set<const void*> seen;
        Object* root = world.createObject("root");
        seen.insert(root);
        for (int i = 0; i < 200; ++i) {
            Object* o = world.createObject("child", root);
            seen.insert(o);
            seen.insert(o->addComponent<Component>());
        }
        world.destroy(root);
        world.frame(1.0f / 60);
        return seen;
    };
    build();
    const size_t kept = pool::blocksKept();
    const std::set<const void*> second = build();
    const std::set<const void*> third = build();
    EXPECT_EQ(second, third) << "the same blocks, taken back each time";
    EXPECT_EQ(pool::blocksKept(), kept);
}

}  // namespace
}  // namespace engine::test
