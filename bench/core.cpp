// Costs of the runtime core: the frame's per-component overhead, tweens, loading a prefab.
#include "engine/EngineTypes.h"
#include <benchmark/benchmark.h>

#include "bench/support/Targets.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// As little work as a hook can do, so that what is measured is the engine's dispatch.
struct Ticker : Component {
    int n = 0;
    void update() override { ++n; }
    void fixedUpdate() override { ++n; }
    void lateUpdate() override { ++n; }
};

// 1,000 objects x 3 components, either all at the top or in chains three deep. One fixed step
// in about every frame and a bit: each component gets update, lateUpdate and most frames fixedUpdate.
void BM_FrameOverheadPerComponent(benchmark::State& state) {
    const bool nested = state.range(0) != 0;
    World world;
    Object* parent = nullptr;
    for (int i = 0; i < 1000; ++i) {
        Object* o = world.createObject("o", nested && i % 3 ? parent : nullptr);
        parent = o;
        for (int c = 0; c < 3; ++c) o->addComponent<Ticker>();
    }
    world.frame(kFrame);
    for (auto _ : state) world.frame(kFrame);
    const double components = 3000;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * components));
    // Seconds per component per frame (all three hooks), shown with an SI prefix.
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * components,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverheadPerComponent)->Arg(0)->Arg(1)->ArgName("nested")->Unit(benchmark::kMicrosecond);

// One tween per object; kinds: 0 move, 1 path, 2 rotate, 3 value.
void BM_TweenUpdatePerTween(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int count = 1000;
    World world;
    for (int i = 0; i < count; ++i) {
        Object* o = world.createObject("t");
        switch (kind) {
            case 0: world.tweens().moveTo(o, {5, 5, 0}, 1e9f).ease(Ease::OutQuad); break;
            case 1: world.tweens().movePath(o, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1e9f); break;
            case 2: world.tweens().rotateTo(o, 720, 1e9f); break;
            default: world.tweens().value(o, 0, 1, 1e9f, [o](float v) { o->transform().setLocalRotation(v); }); break;
        }
    }
    world.tweens().update(kFrame, kFrame);
    for (auto _ : state) world.tweens().update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdatePerTween)->DenseRange(0, 3)->ArgName("kind");

// A 31-object prefab (a binary tree, five levels), built, woken and destroyed again.
nlohmann::json treeJson(int depth) {
    nlohmann::json o = {{"name", "part"}, {"position", {1, 0}}, {"components", nlohmann::json::array()}};
    if (depth > 0) o["children"] = {treeJson(depth - 1), treeJson(depth - 1)};
    return o;
}

void BM_InstantiatePrefabTree(benchmark::State& state) {
    World world;
    nlohmann::json tree = treeJson(4);
    for (auto _ : state) {
        Object* o = world.content().instantiateJson(tree, "bench", nullptr);
        world.destroy(o);
        world.frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 31);
}
BENCHMARK(BM_InstantiatePrefabTree)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    return bench::runPlain(argc, argv);
}
