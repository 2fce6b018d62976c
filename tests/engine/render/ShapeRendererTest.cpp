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

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

struct Triangle {
    Vec2 p[3];
};

std::vector<Triangle> triangles(const DrawList& list) {
    std::vector<Triangle> out;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        list.resolve(c, vertices, indices);
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) t.p[k] = vertices[indices[i + static_cast<size_t>(k)]].position;
            out.push_back(t);
        }
    }
    return out;
}

bool sameTriangle(const Triangle& a, const Triangle& b) {
    float d = 0;
    for (int k = 0; k < 3; ++k) d += (a.p[k] - b.p[k]).length();
    return d < 1e-3f;
}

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
        auto* camera = cameraObject->addComponent<Camera>();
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
        const RenderContext view = render.context(1280, 720);
        auto inView = [&](Vec2 v) {
            return v.x >= view.viewMin.x && v.x <= view.viewMax.x && v.y >= view.viewMin.y && v.y <= view.viewMax.y;
        };
        size_t reaching = 0, missing = 0;
        for (float x = -36; x <= 36; x += 1.7f)
            for (float y = -24; y <= 24; y += 1.9f)
                for (float angle : {0.0f, 37.0f, 90.0f})
                    for (Vec2 scale : {Vec2(1, 1), Vec2(2.5f, 0.5f), Vec2(-1, 1.5f)}) {
                        o->transform().setLocalPosition({x, y, 0});
                        o->transform().setLocalRotation(angle);
                        o->transform().setLocalScale(scale);
                        cameraObject->transform().setLocalPosition({0, 0, 0});
                        camera->orthographicSize = 5;
                        render.build(1280, 720);
                        const std::vector<Triangle> seen = triangles(render.drawList());
                        cameraObject->transform().setLocalPosition({x, y, 0});
                        camera->orthographicSize = 80;
                        render.build(1280, 720);
                        for (const Triangle& t : triangles(render.drawList())) {
                            if (!inView(t.p[0]) && !inView(t.p[1]) && !inView(t.p[2])) continue;
                            ++reaching;
                            const bool drawn = std::any_of(seen.begin(), seen.end(),
                                                           [&](const Triangle& s) { return sameTriangle(s, t); });
                            if (!drawn && ++missing <= 5)
                                ADD_FAILURE() << c.name << " at (" << x << ", " << y << ") turned " << angle
                                              << " scaled (" << scale.x << ", " << scale.y
                                              << "): a triangle in view is not drawn";
                        }
                    }
        EXPECT_GT(reaching, 0u) << c.name;
        EXPECT_EQ(missing, 0u) << c.name;
    }
    log::setQuiet(false);
}

}  // namespace
}  // namespace engine
