// Culling must never drop what reaches into the view: an object is swept around the view on a
// grid, turned and scaled (mirrored too), and at each pose every triangle that a camera centred
// on it and zoomed out draws, and that reaches into the view, must also be drawn with the camera
// back on the view.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

namespace engine::test {

struct ViewSweep {
    Vec2 extent;           // the object goes from -extent to +extent
    Vec2 step;
    Vec2 stretch;          // the scale tried besides (1, 1) and a mirrored one
    float farSize;         // the zoomed-out camera's orthographic size
};

inline std::vector<std::array<Vec2, 3>> triangleCorners(const DrawList& list) {
    std::vector<std::array<Vec2, 3>> out;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        list.resolve(c, vertices, indices);
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            out.push_back({vertices[indices[i]].position, vertices[indices[i + 1]].position, vertices[indices[i + 2]].position});
    }
    return out;
}

// Reports the first few triangles missing; returns how many triangles reached into the view.
inline size_t expectDrawnWhereverItReachesTheView(RenderModule& render, Object& object, Object& cameraObject,
                                                  const ViewSweep& sweep, const std::string& name) {
    auto* camera = cameraObject.getComponent<Camera>();
    const RenderContext view = render.context(1280, 720);
    auto inView = [&](Vec2 v) {
        return v.x >= view.viewMin.x && v.x <= view.viewMax.x && v.y >= view.viewMin.y && v.y <= view.viewMax.y;
    };
    auto same = [](const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b) {
        return (a[0] - b[0]).length() + (a[1] - b[1]).length() + (a[2] - b[2]).length() < 1e-3f;
    };
    size_t reaching = 0, missing = 0;
    for (float x = -sweep.extent.x; x <= sweep.extent.x; x += sweep.step.x)
        for (float y = -sweep.extent.y; y <= sweep.extent.y; y += sweep.step.y)
            for (float angle : {0.0f, 37.0f, 90.0f})
                for (Vec2 scale : {Vec2(1, 1), sweep.stretch, Vec2(-1, 1.5f)}) {
                    object.transform().setLocalPosition({x, y, 0});
                    object.transform().setLocalRotation(angle);
                    object.transform().setLocalScale(scale);
                    cameraObject.transform().setLocalPosition({0, 0, 0});
                    camera->orthographicSize = 5;
                    render.build(1280, 720);
                    const auto seen = triangleCorners(render.drawList());
                    cameraObject.transform().setLocalPosition({x, y, 0});
                    camera->orthographicSize = sweep.farSize;
                    render.build(1280, 720);
                    for (const auto& t : triangleCorners(render.drawList())) {
                        if (!inView(t[0]) && !inView(t[1]) && !inView(t[2])) continue;
                        ++reaching;
                        const bool drawn = std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return same(s, t); });
                        if (!drawn && ++missing <= 5)
                            ADD_FAILURE() << name << " at (" << x << ", " << y << ") turned " << angle << " scaled ("
                                          << scale.x << ", " << scale.y << "): a triangle in view is not drawn";
                    }
                }
    EXPECT_EQ(missing, 0u) << name;
    return reaching;
}

}  // namespace engine::test
