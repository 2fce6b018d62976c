// A shape far from the view is passed before its triangles are looked up: wherever it goes,
// turned and scaled, every triangle of it that reaches into the view is still drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/ViewSweep.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

struct Case {
    const char* name;
    Kind kind;
    Vec2 size{1, 1}, pivot{0.5f, 0.5f}, offset;
    float radius = 0.5f, angle = 0, outlineWidth = 0;
};

// Shapes whose far corners, rims and strokes lie well away from their object's origin.
const Case kCases[] = {
    {"circle off its origin", Kind::Circle, {1, 1}, {0.5f, 0.5f}, {3, -2}, 0.8f},
    {"thin circle, thick stroke", Kind::Circle, {1, 1}, {0.5f, 0.5f}, {0, 0}, 0.1f, 0, 1.5f},
    {"long bar on its end", Kind::Rect, {7, 0.2f}, {0, 0.5f}, {0, 0}, 0, 30},
    {"box pivoted outside itself", Kind::Rect, {1, 1}, {-5, 2}, {1, 1}, 0, 0, 0.2f},
    {"rounded board, turned", Kind::RoundedRect, {4, 1}, {1, 0}, {-1, 0.5f}, 0.3f, 70, 0.4f},
    {"gradient band", Kind::Gradient, {9, 0.5f}, {0.5f, 1}, {2, 0}},
};

TEST(ShapeRendererTest, AShapeIsDrawnWhereverItReachesTheView) {
    log::setQuiet(true);
    for (const Case& c : kCases) {
        World world;
        RenderModule& render = world.module<RenderModule>();
        Object* cameraObject = world.createObject("camera");
        cameraObject->addComponent<Camera>();
        Object* o = world.createObject("shape");
        auto* shape = o->addComponent<ShapeRenderer>();
        shape->kind = c.kind;
        shape->size = c.size;
        shape->pivot = c.pivot;
        shape->offset = c.offset;
        shape->radius = c.radius;
        shape->angle = c.angle;
        shape->outlineWidth = c.outlineWidth;
        shape->segments = 24;  // the same triangles however near the camera is
        shape->color = Color::hex(0x336699);
        shape->colorTop = Color::hex(0x99ccff);
        world.frame(1.0f / 60);
        const size_t reaching =
            test::expectDrawnWhereverItReachesTheView(render, *o, *cameraObject, {{36, 24}, {1.7f, 1.9f}, {2.5f, 0.5f}, 80}, c.name);
        EXPECT_GT(reaching, 0u) << c.name;
    }
    log::setQuiet(false);
}

}  // namespace
}  // namespace engine
