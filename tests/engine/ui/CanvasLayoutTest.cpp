// Canvas scaling, rect layout and hit testing against the laid-out rects.
#include <cmath>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiMask.h"

using namespace engine;
using uitest::Counts;

namespace {

class CanvasLayout : public uitest::UiFixture {};

void expectBox(const UiBox& got, const UiBox& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}

}  // namespace

TEST_F(CanvasLayout, ScaleFollowsTheWindowByTheMatchSetting) {
    struct Case { float w, h; Canvas::ScaleMode mode; float match; float scale; };
    const float wide = 2340.0f / 1920.0f;  // 19.5:9 at 1080 rows
    const Case cases[] = {
        {1920, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 1, 1},
        {1280, 720, Canvas::ScaleMode::MatchWidthOrHeight, 1, 2.0f / 3.0f},
        {2340, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 1, 1},
        {2340, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 0, wide},
        {2340, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(wide)},
        {2340, 1080, Canvas::ScaleMode::MatchWidth, 1, wide},  // the mode wins over the factor
        {1280, 720, Canvas::ScaleMode::MatchHeight, 0, 2.0f / 3.0f},
        {0, 720, Canvas::ScaleMode::MatchHeight, 1, 1},  // no area (minimised): no division by zero
    };
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->match = c.match;
        EXPECT_NEAR(canvas->scaleFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    canvas->setMatch(0);  // the start screen on narrow windows
    EXPECT_EQ(canvas->scaleMode, Canvas::ScaleMode::MatchWidthOrHeight);
    EXPECT_NEAR(canvas->scaleFor(1440, 1080), 0.75f, 1e-4f);
    canvas->setMatch(7);
    EXPECT_EQ(canvas->match, 1);
}

TEST_F(CanvasLayout, CornerControlsStayInTheirCornersAtBothAspects) {
    UiButton* gas = button("gas", nullptr, {1, 0}, {-40, 40});        // bottom-right
    UiButton* pause = button("pause", nullptr, {0, 1}, {40, -40}, {120, 120});  // top-left
    UiButton* middle = button("middle", nullptr, {0.5f, 0.5f}, {0, 0});
    for (Vec2 window : {Vec2{1280, 720}, Vec2{2340, 1080}}) {
        ui.setWindowSize(window.x, window.y);
        float s = canvas->scaleFor(window.x, window.y);
        std::string at = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
        expectBox(*ui.windowRectOf(gas->object()),
                  {{window.x - 240 * s, window.y - 240 * s}, {window.x - 40 * s, window.y - 40 * s}}, "gas " + at);
        expectBox(*ui.windowRectOf(pause->object()), {{40 * s, 40 * s}, {160 * s, 160 * s}}, "pause " + at);
        expectBox(*ui.windowRectOf(middle->object()),
                  {{window.x / 2 - 100 * s, window.y / 2 - 100 * s}, {window.x / 2 + 100 * s, window.y / 2 + 100 * s}},
                  "middle " + at);

        // A touch just inside each corner of the gas rect presses it; just outside does not.
        counts["gas"] = {};
        const Vec2 inside[] = {{window.x - 240 * s + 2, window.y - 42 * s}, {window.x - 42 * s, window.y - 238 * s}};
        for (Vec2 p : inside) {
            down(1, p);
            up(1, p);
            frame();
        }
        EXPECT_EQ(counts["gas"].click, 2) << at;
        down(1, {window.x - 30 * s, window.y - 30 * s});
        up(1, {window.x - 30 * s, window.y - 30 * s});
        frame();
        EXPECT_EQ(counts["gas"].down, 2) << at;
    }
}

TEST_F(CanvasLayout, StretchedRectsFollowTheParentAndScaleAboutThePivot) {
    // A bar across the top: anchors spread horizontally, inset 50 on each side.
    Object* bar = world.createObject("bar", canvasObject);
    auto* r = bar->addComponent<UiRect>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {-100, 80};
    r->anchoredPosition = {0, -10};
    // A child filling the right half of the bar.
    Object* half = world.createObject("half", bar);
    auto* h = half->addComponent<UiRect>();
    h->anchorMin = {0.5f, 0};
    h->anchorMax = {1, 1};
    h->sizeDelta = {0, 0};
    ui.setWindowSize(2340, 1080);
    expectBox(*ui.windowRectOf(*bar), {{50, 10}, {2290, 90}}, "bar");
    expectBox(*ui.windowRectOf(*half), {{1170, 10}, {2290, 90}}, "half");

    // Half scale about the bar's pivot (top centre) shrinks the bar and its child towards it;
    // the transform's local position moves it, in canvas units.
    bar->transform().setLocalScale({0.5f, 0.5f});
    bar->transform().setLocalPosition({100, 0, 0});
    expectBox(*ui.windowRectOf(*bar), {{1170 - 560 + 100, 10}, {1170 + 560 + 100, 50}}, "scaled bar");
    expectBox(*ui.windowRectOf(*half), {{1270, 10}, {1830, 50}}, "scaled half");
}

TEST_F(CanvasLayout, TopMostTargetTakesThePointerAndLabelsLetItThrough) {
    UiButton* under = button("under", nullptr, {0.5f, 0.5f}, {0, 0});
    UiButton* over = button("over", nullptr, {0.5f, 0.5f}, {100, 0});  // later sibling: on top
    Object* label = element("label", &over->object(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    label->addComponent<UiImage>()->raycastTarget = false;
    Vec2 overlap{960 + 50, 540};
    down(1, overlap);
    up(1, overlap);
    frame();
    EXPECT_EQ(counts["over"].click, 1);
    EXPECT_EQ(counts["under"].click, 0);

    // A backdrop image over both (a popup) blocks them.
    Object* backdrop = panel("backdrop");
    backdrop->addComponent<UiImage>()->color = Color{0, 0, 0, 0.5f};
    down(2, overlap);
    up(2, overlap);
    frame();
    EXPECT_EQ(counts["over"], (Counts{1, 1, 1}));
    EXPECT_EQ(counts["under"], (Counts{}));
    (void)under;
}

TEST_F(CanvasLayout, MaskClipsDrawingAndPointersOfWhatIsBelowIt) {
    // A 400-wide viewport showing one page of a 3-page strip; the content moved one page left.
    Object* viewport = element("viewport", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 300});
    viewport->addComponent<UiMask>();
    Object* strip = element("strip", viewport, {0, 0.5f}, {-400, 0}, {1200, 300});
    button("page0", strip, {0, 0.5f}, {100, 0});   // left of the viewport now
    button("page1", strip, {0, 0.5f}, {500, 0});   // inside it
    Vec2 page0 = centreOf(world.find("Canvas/viewport/strip/page0"));
    Vec2 page1 = centreOf(world.find("Canvas/viewport/strip/page1"));
    down(1, page0);
    up(1, page0);
    down(1, page1);
    up(1, page1);
    frame();
    EXPECT_EQ(counts["page0"].click, 0);
    EXPECT_EQ(counts["page1"].click, 1);

    DrawList list;
    ui.drawUi(list, 1920, 1080);
    int clipped = 0;
    for (const DrawCommand& c : list.commands())
        if (c.clip[2] > 0) {
            ++clipped;
            EXPECT_FLOAT_EQ(c.clip[0], 760);
            EXPECT_FLOAT_EQ(c.clip[1], 390);
            EXPECT_FLOAT_EQ(c.clip[2], 400);
            EXPECT_FLOAT_EQ(c.clip[3], 300);
        }
    EXPECT_GE(clipped, 1);
}
