// The geometry cache, once full, lets go of what no shape holds, those asked for longest ago
// first: a geometry a level keeps asking for survives, one in use is never made again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ShapeGeometry.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
namespace {

std::shared_ptr<const ShapeGeometry> rectOfWidth(float width) {
    ShapeRenderer s;
    s.kind = ShapeRenderer::Kind::Rect;
    s.size = {width, 1};
    return shapeGeometry(s, 0);
}

TEST(ShapeGeometryCache, TrimsLeastRecentlyUsedAndNeverWhatIsHeld) {
    const std::shared_ptr<const ShapeGeometry> held = rectOfWidth(-1);
    const std::weak_ptr<const ShapeGeometry> early = rectOfWidth(-2);
    const std::weak_ptr<const ShapeGeometry> asked = rectOfWidth(-3);

    // Distinct widths, none held, until the cache has trimmed itself at least once.
    bool trimmed = false;
    size_t before = shapeGeometryCount();
    for (int i = 1; i < 200000 && !trimmed; ++i) {
        rectOfWidth(static_cast<float>(i) * 1e-3f);
        if (i % 500 == 0) {
            ASSERT_EQ(rectOfWidth(-3), asked.lock()) << "made again while kept in use";
        }
        const size_t now = shapeGeometryCount();
        trimmed = now < before;
        before = now;
    }
    ASSERT_TRUE(trimmed);

    EXPECT_TRUE(early.expired()) << "the oldest unused geometry is let go";
    EXPECT_FALSE(asked.expired()) << "a geometry asked for lately stays";
    EXPECT_EQ(rectOfWidth(-1), held) << "a held geometry is the one given again";
}

}  // namespace
}  // namespace engine
