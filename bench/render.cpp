// Building the frame's draw list: 2,000 shapes of every kind and 100 texts in view.
// Budget: at most 1 ms per build.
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
    const std::vector<engine::Vec2> polygon = {{0, 0}, {1, 0}, {1.2f, 0.5f}, {1, 1}, {0.6f, 0.4f}, {0, 1}, {-0.3f, 0.5f}};
    const std::vector<engine::Vec2> strip = {{0, 0}, {0.4f, 0.3f}, {0.8f, 0.1f}, {1.2f, 0.5f}, {1.6f, 0.2f}};
    auto configure = [&](ShapeRenderer* s, int i) {
        s->kind = kinds[i % 7];
        s->points = s->kind == Kind::LineStrip ? strip : polygon;
        s->size = {0.8f, 0.5f};
        s->radius = s->kind == Kind::RoundedRect ? 0.15f : 0.3f;
        s->width = 0.06f;
        s->color = engine::Color::hex(0x3080c0);
        s->colorTop = engine::Color::hex(0x90d0ff);
        s->outlineWidth = i % 5 == 0 ? 0.04f : 0;
        s->sortingOrder = (i / orderRuns) % 10;
    };
    int n = 0;
    for (int i = 0; i < 1000; ++i, ++n) {
        engine::Object* o = world.createObject("shape");
        o->transform().setLocalPosition({static_cast<float>(i % 40) * 0.6f - 12, static_cast<float>(i / 40) * 0.6f - 7, 0});
        o->transform().setLocalRotation(static_cast<float>(i * 7 % 360));
        configure(o->addComponent<ShapeRenderer>(), n);
    }
    for (int b = 0; b < 100; ++b) {
        engine::Object* bike = world.createObject("bike");
        bike->transform().setLocalPosition({static_cast<float>(b % 10) * 2.4f - 11, static_cast<float>(b / 10) * 1.5f - 7, 0});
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
        text->text = "Level " + std::to_string(t + 1);
        text->fontSize = 0.4f;
        text->sortingOrder = 20;
    }
}

void buildDrawList(benchmark::State& state, int orderRuns) {
    engine::log::setQuiet(true);
    engine::World world;
    populate(world, orderRuns);
    engine::RenderModule& render = world.module<engine::RenderModule>();
    for (auto _ : state) {
        render.build(1280, 720);
        benchmark::DoNotOptimize(render.drawList().sorted().size());  // the window draws in this order
    }
    state.counters["commands"] = static_cast<double>(render.drawList().commands().size());
    state.counters["vertices"] = static_cast<double>(render.drawList().vertices().size());
}

void BM_BuildDrawList_2000Shapes100Texts(benchmark::State& state) { buildDrawList(state, 50); }
void BM_BuildDrawList_2000Shapes100Texts_NoBatching(benchmark::State& state) { buildDrawList(state, 1); }

BENCHMARK(BM_BuildDrawList_2000Shapes100Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDrawList_2000Shapes100Texts_NoBatching)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    return bench::runPlain(argc, argv);
}
