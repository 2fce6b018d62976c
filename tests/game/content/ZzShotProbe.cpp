// TEMPORARY screenshot probe (removed before hand-off).
#include <gtest/gtest.h>
#include <cstdlib>
#include "ContentFiles.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/core/Object.h"
namespace moto::test {
// Runs the level "A01_A02" at three window sizes and saves a PNG of each into the directory named
// by SHOT_DIR; without that variable the test is skipped. SHOT_PANEL may name an object under
// Canvas to switch on before the picture is taken.
TEST(ZzShot, Sizes) {
    const char* out = std::getenv("SHOT_DIR");
    if (!out) GTEST_SKIP();
    const char* panel = std::getenv("SHOT_PANEL");
    struct S { int w, h; const char* n; };
    for (S s : {S{1280, 720, "16x9"}, S{1560, 720, "19_5x9"}, S{960, 720, "4x3"}}) {
        GameRun run("A01_A02", 1);
        mf::Window window;
        ASSERT_TRUE(window.open("shot", s.w, s.h));
        auto size = window.drawableSize();
        run.world().module<mf::RenderModule>().setDrawingEnabled(true);
        run.world().module<mf::RenderModule>().setViewport(size.x, size.y);
        run.ui().setWindowSize(size.x, size.y);
        run.frames(30);
        if (panel) if (auto* p = run.world().find("Canvas")->findDeep(panel)) p->setActive(true);
        run.frames(2);
        auto& r = run.world().module<mf::RenderModule>();
        window.render(r.drawList(), r.view());
        // With SHOT_PANEL set to Pause the first file is 16x9Pause.png; with it unset, 16x9.png.
        window.screenshot(std::string(out) + "/" + s.n + (panel ? panel : "") + ".png");
    }
}
}
