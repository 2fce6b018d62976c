// Building the frame's draw list: 2,000 shapes of every kind and 100 texts in view.
// Budget: at most 1 ms per build. And what a ride's effects cost it: puffs of smoke (two circles
// each) that drift, turn, grow and fade, and streaks that fly past mostly out of view.
#include "engine/EngineTypes.h"
#include <benchmark/benchmark.h>

#include "bench/support/Targets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using engine::ShapeRenderer;
using Kind = ShapeRenderer::Kind;

// Half the shapes stand alone; half are parts of 100 bike-like objects (a parent and ten parts).
// `orderRuns` consecutive shapes share a sorting order, as content layers do; 1 interleaves
// every shape with its neighbour (nothing batches).
void populate(engine::World& world, int orderRuns) {
    engine::Object* cam = world.createObject("Main Camera");
    cam->addComponent<engine::Camera>()->orthographicSize = 8;
    const Kind kinds[] = {Kind::Rect, Kind::Circle, Kind::RoundedRect, Kind::Polygon, Kind::LineStrip, Kind::Gradient, Kind::Outline};
    // The notch at (0.6, 0.4) makes this outline concave, so filling it takes more than a simple
    // fan from the first point.
    const std::vector<engine::Vec2> polygon = {{0, 0}, {1, 0}, {1.2f, 0.5f}, {1, 1}, {0.6f, 0.4f}, {0, 1}, {-0.3f, 0.5f}};
    const std::vector<engine::Vec2> strip = {{0, 0}, {0.4f, 0.3f}, {0.8f, 0.1f}, {1.2f, 0.5f}, {1.6f, 0.2f}};
    // Derives a shape's whole look from its running number, so each run of the benchmark builds
    // the same scene.
    auto configure = [&](ShapeRenderer* s, int i) {
        s->kind = kinds[i % 7];
        s->points = s->kind == Kind::LineStrip ? strip : polygon;
        s->size = {0.8f, 0.5f};
        s->radius = s->kind == Kind::RoundedRect ? 0.15f : 0.3f;
        s->width = 0.06f;
        s->color = engine::Color::hex(0x3080c0);
        s->colorTop = engine::Color::hex(0x90d0ff);
        // Every fifth shape gets an outline. As 5 and the 7 kinds share no factor, the outlines
        // fall on each kind in turn.
        s->outlineWidth = i % 5 == 0 ? 0.04f : 0;
        // With runs of 50, shapes 0 to 49 get order 0, 50 to 99 order 1, and 500 starts again at
        // 0. With runs of 1 the order changes at every shape. orderRuns must be at least 1.
        s->sortingOrder = (i / orderRuns) % 10;
    };
    // Counts on through both loops, so the parts continue the cycle of kinds and orders where the
    // lone shapes stop.
    int n = 0;
    for (int i = 0; i < 1000; ++i, ++n) {
        engine::Object* o = world.createObject("shape");
        // A grid of 40 by 25; i / 40 is meant as integer division. It spans x from -12 to 11.4 and
        // y from -7 to 7.4.
        o->transform().setLocalPosition({static_cast<float>(i % 40) * 0.6f - 12, static_cast<float>(i / 40) * 0.6f - 7, 0});
        o->transform().setLocalRotation(static_cast<float>(i * 7 % 360));
        configure(o->addComponent<ShapeRenderer>(), n);
    }
    for (int b = 0; b < 100; ++b) {
        engine::Object* bike = world.createObject("bike");
        bike->transform().setLocalPosition({static_cast<float>(b % 10) * 2.4f - 11, static_cast<float>(b / 10) * 1.5f - 7, 0});
        // Tilts the parents between -20 and 19 degrees, so the parts' positions depend on a
        // rotated parent.
        bike->transform().setLocalRotation(static_cast<float>(b * 13 % 40) - 20);
        for (int p = 0; p < 10; ++p, ++n) {
            engine::Object* part = world.createObject("part", bike);
            part->transform().setLocalPosition({static_cast<float>(p % 5) * 0.3f, static_cast<float>(p / 5) * 0.4f, 0});
            configure(part->addComponent<ShapeRenderer>(), n);
        }
    }
    for (int t = 0; t < 100; ++t) {
        engine::Object* o = world.createObject("label");
        o->transform().setLocalPosition({static_cast<float>(t % 10) * 2.0f - 10, static_cast<float>(t / 10) * 1.4f - 7, 0});
        auto* text = o->addComponent<engine::TextRenderer>();
        // Each label has its own text, so no two can share a laid-out string.
        text->text = "Level " + std::to_string(t + 1);
        text->fontSize = 0.4f;
        // Above the shapes, whose orders run from 0 to 9.
        text->sortingOrder = 20;
    }
}

void buildDrawList(benchmark::State& state, int orderRuns) {
    engine::log::setQuiet(true);
    engine::World world;
    populate(world, orderRuns);
    engine::RenderModule& render = world.module<engine::RenderModule>();
    for (auto _ : state) {
        // Nothing moves between iterations; this measures rebuilding an unchanged scene.
        render.build(1280, 720);
        benchmark::DoNotOptimize(render.drawList().sorted().size());  // the window draws in this order
    }
    state.counters["commands"] = static_cast<double>(render.drawList().commands().size());
    state.counters["vertices"] = static_cast<double>(render.drawList().vertices().size());
}

// Each puff at its own age, all of them moved, grown and faded a frame at a time as effects are.
void BM_BuildDrawList_20Puffs20Streaks(benchmark::State& state) {
    engine::log::setQuiet(true);
    engine::World world;
    engine::Object* cam = world.createObject("Main Camera");
    cam->addComponent<engine::Camera>()->orthographicSize = 6;
    // The root carries the movement, the parts the fading. The age counts frames, from 0 to 41.
    struct Fx {
        engine::Object* root;
        std::vector<ShapeRenderer*> parts;
        int age;
    };
    std::vector<Fx> effects;
    for (int i = 0; i < 40; ++i) {
        // Even numbers are puffs, odd ones streaks. The frame loop below tells them apart by the
        // same test on the index, so the order of effects must not change.
        const bool puff = i % 2 == 0;
        engine::Object* root = world.createObject(puff ? "SmokePuff" : "AirStreak");
        engine::Object* child = world.createObject(puff ? "puff" : "streak", root);
        // Ages start 3 frames apart and repeat after 14 effects, so each frame has effects at many
        // stages of life.
        Fx fx{root, {}, i * 3 % 42};
        if (puff) {
            for (int c = 0; c < 2; ++c) {
                auto* s = child->addComponent<ShapeRenderer>();
                s->kind = Kind::Circle;
                s->radius = c == 0 ? 0.15f : 0.1f;
                s->offset = c == 0 ? engine::Vec2{} : engine::Vec2{0.08f, 0.06f};
                s->color = engine::Color::hex(0xc8ccd259);
                s->sortingOrder = 9;
                fx.parts.push_back(s);
            }
        } else {
            // Turns the quad's thicker end towards -x, the way the streak flies.
            child->transform().setLocalRotation(180);
            auto* s = child->addComponent<ShapeRenderer>();
            s->kind = Kind::Polygon;
            s->points = {{-0.5f, -0.015f}, {0.5f, -0.03f}, {0.5f, 0.03f}, {-0.5f, 0.015f}};
            s->color = engine::Color::hex(0xffffff99);
            s->sortingOrder = 36;
            fx.parts.push_back(s);
        }
        effects.push_back(fx);
    }
    engine::RenderModule& render = world.module<engine::RenderModule>();
    for (auto _ : state) {
        for (size_t i = 0; i < effects.size(); ++i) {
            Fx& fx = effects[i];
            // After frame 41 an effect starts over with the same objects, so the loop creates and
            // destroys none.
            fx.age = (fx.age + 1) % 42;
            // Growth is fast at first and then slows: halfway, at age 21, t is 0.5 and grown is
            // already 0.75, which makes a puff's scale 1.15.
            const float t = static_cast<float>(fx.age) / 42.0f, grown = 1 - (1 - t) * (1 - t);
            const bool puff = i % 2 == 0;
            // Puffs drift 0.6 to the left over their life, streaks 7. The streaks' starts are
            // spread out: the first begins at 5.5, the last at 62.5 and gets no nearer than about
            // 55.7.
            const float x = puff ? -1.0f - t * 0.6f + static_cast<float>(i) * 0.05f : 4.0f + static_cast<float>(i) * 1.5f - t * 7;
            fx.root->transform().setLocalPosition({x, static_cast<float>(i % 5) * 0.3f + t * 0.8f, 0});
            if (puff) {
                fx.root->transform().setLocalRotation(t * 28);
                fx.root->transform().setLocalScale(engine::Vec2{1, 1} * (0.4f + grown));
            }
            // Replaces the alpha set at creation, for puffs and streaks alike. It falls from 0.35
            // to about 0.008 at age 41 and never reaches zero.
            for (ShapeRenderer* s : fx.parts) s->color.a = 0.35f * (1 - t);
        }
        render.build(1920, 1080);
        // Only the commands are read here; unlike buildDrawList, the loop doesn't ask for the
        // sorted order.
        benchmark::DoNotOptimize(render.drawList().commands().size());
    }
    state.counters["commands"] = static_cast<double>(render.drawList().commands().size());
    state.counters["vertices"] = static_cast<double>(render.drawList().vertices().size());
}

// The same scene twice, with only the length of the sorting runs changed; the gap between the two
// shows what batching is worth.
void BM_BuildDrawList_2000Shapes100Texts(benchmark::State& state) { buildDrawList(state, 50); }
void BM_BuildDrawList_2000Shapes100Texts_NoBatching(benchmark::State& state) { buildDrawList(state, 1); }

BENCHMARK(BM_BuildDrawList_2000Shapes100Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDrawList_2000Shapes100Texts_NoBatching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDrawList_20Puffs20Streaks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    return bench::runPlain(argc, argv);
}
