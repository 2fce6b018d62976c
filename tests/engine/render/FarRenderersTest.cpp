// Still renderers far from the view are left alone by the draw-list build; whatever brings one
// back into view (the camera, its own move, a parent's, a part below a batch, a new parent, a
// rebuild) must draw exactly what a build that never left anything alone draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeBatch.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

// Every command in order, with the world places of its vertices (or its text and anchor).
std::vector<std::string> commands(const DrawList& list) {
    std::vector<std::string> out;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    char buffer[96];
    for (const DrawCommand& c : list.commands()) {
        std::snprintf(buffer, sizeof buffer, "%d order %d", static_cast<int>(c.kind), c.sortingOrder);
        std::string line = buffer;
        if (c.kind == DrawCommand::Kind::Text) {
            std::snprintf(buffer, sizeof buffer, " '%s' at %.4f %.4f", c.text.c_str(), c.origin.x, c.origin.y);
            line += buffer;
        } else {
            list.resolve(c, vertices, indices);
            for (uint32_t i : indices) {
                std::snprintf(buffer, sizeof buffer, " %.4f,%.4f", vertices[i].position.x, vertices[i].position.y);
                line += buffer;
            }
        }
        out.push_back(line);
    }
    return out;
}

// Scenery along x like a long level's: a batch every 40 units (a hill and a post on a child),
// a sign and a lamp on each, and a group that holds the last two; the camera at the origin.
struct Scene {
    World world;
    RenderModule& render = world.module<RenderModule>();
    Object* camera = nullptr;
    std::vector<Object*> batches, signs;
    Object* group = nullptr;

    Scene() {
        camera = world.createObject("camera");
        camera->addComponent<Camera>();
        group = world.createObject("group");
        for (int i = 0; i < 8; ++i) {
            Object* parent = i >= 6 ? group : nullptr;
            Object* root = world.createObject("scenery", parent);
            root->transform().setLocalPosition({40.0f * static_cast<float>(i), 0, 0});
            auto* hill = root->addComponent<ShapeRenderer>();
            hill->kind = Kind::Polygon;
            hill->points = {{-4, -3}, {4, -3}, {0, 1}};
            hill->color = Color::hex(0x336633);
            Object* post = world.createObject("post", root);
            post->transform().setLocalPosition({2, 0, 0});
            auto* pole = post->addComponent<ShapeRenderer>();
            pole->kind = Kind::Rect;
            pole->size = {0.3f, 3};
            pole->sortingOrder = 2;
            Object* lamp = world.createObject("lamp", root);
            lamp->transform().setLocalPosition({2, 3, 0});
            auto* light = lamp->addComponent<SpriteRenderer>();
            light->image = "Sprites/lampOff";
            light->size = {0.5f, 0.5f};
            root->addComponent<ShapeBatch>();
            Object* sign = world.createObject("sign", root);
            sign->transform().setLocalPosition({-1, 2, 0});
            auto* text = sign->addComponent<TextRenderer>();
            text->text = "JUMP!";
            text->fontSize = 0.4f;
            batches.push_back(root);
            signs.push_back(sign);
        }
        world.frame(1.0f / 60);
    }
    std::vector<std::string> drawn() {
        render.build(1280, 720);
        return commands(render.drawList());
    }
};

TEST(FarRenderersTest, WhatComesIntoViewIsDrawnAsIfNothingHadBeenLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> act;
    };
    const Case cases[] = {
        {"the camera goes to them", [](Scene& s) { s.camera->transform().setLocalPosition({160, 1, 0}); }},
        {"a batch moves itself", [](Scene& s) { s.batches[4]->transform().setLocalPosition({3, 0, 0}); }},
        {"a parent moves two", [](Scene& s) { s.group->transform().setLocalPosition({-240, 0, 0}); }},
        {"a part below a batch", [](Scene& s) { s.batches[5]->find("post")->transform().setPosition(Vec3(-1, 0, 0)); }},
        {"a sign alone", [](Scene& s) { s.signs[3]->transform().setPosition(Vec3(0, 0, 0)); }},
        {"a lamp alone", [](Scene& s) { s.batches[6]->find("lamp")->transform().setPosition(Vec3(1, 1, 0)); }},
        {"a new parent that moves", [](Scene& s) {
             s.batches[2]->setParent(s.group);
             s.group->transform().setLocalPosition({-80, 0, 0});
         }},
        {"a turned batch", [](Scene& s) {
             s.batches[1]->transform().setLocalRotation(90);
             s.batches[1]->transform().setLocalPosition({0, 30, 0});
             s.camera->transform().setLocalPosition({0, 30, 0});
         }},
        {"a rebuilt batch", [](Scene& s) {
             auto* hill = s.batches[3]->getComponent<ShapeRenderer>();
             hill->points = {{-200, -3}, {4, -3}, {0, 1}};
             s.batches[3]->getComponent<ShapeBatch>()->rebuild();
         }},
        {"a hidden one shown again", [](Scene& s) {
             s.batches[4]->setActive(false);
             s.drawn();
             s.batches[4]->transform().setLocalPosition({0, 0, 0});
             s.batches[4]->setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log::setQuiet(true);
        Scene fresh;
        c.act(fresh);
        const std::vector<std::string> expected = fresh.drawn();

        Scene still;
        for (int i = 0; i < 200; ++i) still.drawn();
        EXPECT_EQ(still.render.parkedCount(), 24u) << "the batches, signs and lamps that keep still are left alone";
        c.act(still);
        // Twice: the frame after the change too, when what moved may have been left alone again.
        EXPECT_EQ(still.drawn(), expected);
        EXPECT_EQ(still.drawn(), expected);
        log::setQuiet(false);
    }
}

}  // namespace
}  // namespace engine
