// The interface keeps its layout and its drawing from frame to frame while nothing they were
// made from changes: whatever the game changes between two frames, by a setter or by writing a
// field, the next frame draws what a layout built afresh draws.
#include <cstdio>
#include <functional>
#include <sstream>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

// Every command with its resolved triangles, as text: equal drawings give equal strings.
std::string describe(DrawList& list) {
    // Positions are rounded to two decimals and colours to three, so a difference smaller than
    // that does not count as a change. Commands are taken in sorted order, which makes a change of
    // drawing order visible too.
    std::ostringstream out;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    char buffer[160];
    for (const DrawCommand& c : list.sorted()) {
        std::snprintf(buffer, sizeof buffer, "kind %d space %d order %d clip %.2f %.2f %.2f %.2f", static_cast<int>(c.kind),
                      static_cast<int>(c.space), c.sortingOrder, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        // Image names and texts go straight to the stream because their length is not bounded,
        // unlike the numbers formatted into the fixed buffer.
        out << buffer << " image '" << c.image << "'";
        if (c.kind == DrawCommand::Kind::Text) {
            std::snprintf(buffer, sizeof buffer, " size %.3f colour %.3f %.3f %.3f %.3f at %.2f %.2f box %.2f %.2f align %d bold %d",
                          c.fontSize, c.color.r, c.color.g, c.color.b, c.color.a, c.origin.x, c.origin.y, c.boxSize.x,
                          c.boxSize.y, c.align, c.bold ? 1 : 0);
            out << " text '" << c.text << "'" << buffer;
        }
        list.resolve(c, vertices, indices);
        for (const DrawVertex& v : vertices) {
            std::snprintf(buffer, sizeof buffer, " (%.2f %.2f | %.3f %.3f %.3f %.3f | %.2f %.2f)", v.position.x, v.position.y,
                          v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y);
            out << buffer;
        }
        // The indices belong to the comparison: the same vertices joined into other triangles are
        // a different drawing.
        for (uint32_t i : indices) out << ' ' << i;
        out << '\n';
    }
    return out.str();
}

class KeptDrawing : public uitest::UiFixture {
protected:
    KeptDrawing() { build(); }

    // A game's interface: a label with a clock, an icon, a button with a caption, an element
    // inside a mask and a hidden one.
    void build() {
        // Runs once per case, not just once per test. It needs canvasObject to be the current
        // canvas, since panel() hangs the hud there, and it sets each pointer the cases use again.
        hud = panel("Hud");
        Object* label = element("Label", hud, {0, 1}, {200, -60}, {300, 80});
        labelImage = label->addComponent<UiImage>();
        labelImage->color = {0.2f, 0.2f, 0.2f, 0.8f};
        labelImage->cornerRadius = 12;
        Object* clock = element("Clock", label, {0.5f, 0.5f}, {0, 0}, {280, 70});
        clockText = clock->addComponent<UiText>();
        clockText->text = "00:01:20";
        clockText->fontSize = 40;
        Object* icon = element("Icon", hud, {1, 1}, {-80, -80}, {90, 90});
        iconImage = icon->addComponent<UiImage>();
        iconImage->image = "Sprites/icon_pause";
        gas = button("btGas", hud, {1, 0}, {-150, 150});
        gas->object().getComponent<UiImage>()->outlineWidth = 3;
        Object* caption = element("Caption", &gas->object(), {0.5f, 0}, {0, 20}, {180, 40});
        caption->addComponent<UiText>()->text = "GAS";
        clipped = panel("Clipped", hud);
        clipped->addComponent<UiMask>();
        // On a stretched rect a negative sizeDelta shrinks: 1920 - 1200 = 720 wide and 1080 - 600
        // = 480 high.
        clipped->getComponent<UiRect>()->sizeDelta = {-1200, -600};
        // Straddles the mask's edge: it spans 300 to 700 right of the mask's centre and the mask
        // ends at 360, so only 60 units show. Turning the mask off therefore changes the picture.
        inside = element("Inside", clipped, {0.5f, 0.5f}, {500, 0}, {400, 200});
        inside->addComponent<UiImage>()->color = {0, 1, 0, 1};
        hidden = element("Hidden", hud, {0.5f, 0.5f}, {0, 0}, {100, 100});
        hidden->addComponent<UiImage>();
        // Has an image but starts inactive, so that showing it, or adding a text and then showing
        // it, is a visible change.
        hidden->setActive(false);
    }

    // The frame as drawn, and as a layout built now would draw it.
    std::string drawn() {
        // Goes through the module's own drawing call, the path that may reuse what an earlier
        // frame kept.
        DrawList list;
        ui.drawUi(list, width, height);
        return describe(list);
    }
    std::string drawnAfresh() {
        DrawList list;
        // Paints the layout directly into an empty list instead of going through drawUi, which
        // gives the reference to compare with. It takes no size, so the test calls drawn() first
        // with the current width and height.
        paintUi(ui.layout(), list);
        return describe(list);
    }

    // These point into the current canvas and dangle once the test destroys it, until build() sets
    // them again.
    Object* hud = nullptr;
    UiImage* labelImage = nullptr;
    UiText* clockText = nullptr;
    UiImage* iconImage = nullptr;
    UiButton* gas = nullptr;
    Object* clipped = nullptr;
    Object* inside = nullptr;
    Object* hidden = nullptr;
    // Passed to drawUi on each draw, so a case resizes the window just by writing them.
    float width = 1280, height = 720;
};

TEST_F(KeptDrawing, EveryChangeBetweenFramesIsDrawnAsAFreshLayoutDrawsIt) {
    // The lambdas reach the members through this, so each one uses the pointers of the latest
    // build() and not those present when the table was made. The pressed look case draws once
    // while the button is held, so that its held look is already kept when the tint changes. An
    // ASSERT inside a lambda leaves only that lambda; the loop goes on.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a text says something else", [&] { clockText->setText("00:01:21"); }},
        {"a text written as a field", [&] { clockText->text = "00:59:99"; }},
        {"a text emptied", [&] { clockText->text.clear(); }},
        {"a text's colour", [&] { clockText->color = {1, 0, 0, 1}; }},
        {"a text's size", [&] { clockText->fontSize = 50; }},
        {"a text's alignment", [&] { clockText->align = UiText::Align::Left; }},
        {"an image's colour", [&] { labelImage->color.a = 0.5f; }},
        {"an image's picture", [&] { iconImage->setImage("Sprites/icon_restart"); }},
        {"an image's corners", [&] { labelImage->cornerRadius = 20; }},
        {"an image's outline", [&] { labelImage->outlineWidth = 2; }},
        {"an image's gradient", [&] { labelImage->gradient = true; labelImage->topColor = {0, 0, 1, 1}; }},
        {"a rect moved by its field", [&] { gas->object().getComponent<UiRect>()->anchoredPosition.x -= 40; }},
        {"a rect resized", [&] { labelImage->object().getComponent<UiRect>()->sizeDelta.y = 120; }},
        {"a rect's anchors", [&] { labelImage->object().getComponent<UiRect>()->anchorMax = {0.5f, 1}; }},
        {"a transform moved (a tween)", [&] { gas->transform().setLocalPosition({0, 30, 0}); }},
        {"a transform scaled", [&] { labelImage->transform().setLocalScale({1.2f, 1.2f}); }},
        {"an element hidden", [&] { gas->object().setActive(false); }},
        {"an element shown", [&] { hidden->setActive(true); }},
        {"a component disabled", [&] { labelImage->setEnabled(false); }},
        {"an element added", [&] { element("Added", hud, {0.5f, 0.5f}, {0, 200}, {50, 50})->addComponent<UiImage>(); }},
        {"an element destroyed", [&] { world.destroy(&iconImage->object()); frame(); }},
        {"a component added", [&] { hidden->addComponent<UiText>()->setText("new"); hidden->setActive(true); }},
        {"a button made not interactable", [&] { gas->setInteractable(false); }},
        {"a button held", [&] { ASSERT_TRUE(ui.pressByName("btGas")); }},
        {"a button's pressed look", [&] { ASSERT_TRUE(ui.pressByName("btGas")); drawn(); gas->pressedTint = {1, 0, 0, 1}; }},
        {"a mask turned off", [&] { clipped->getComponent<UiMask>()->setEnabled(false); }},
        {"the canvas's reference size", [&] { canvas->referenceSize = {1280, 720}; }},
        {"the window's size", [&] { width = 1024; height = 768; }},
        {"the canvas hidden", [&] { canvasObject->setActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Drawn twice first: the second frame draws what the first one kept.
        const std::string before = drawn();
        ASSERT_EQ(drawn(), before);
        change();
        // Most cases run no frame() between the change and this draw, so drawUi itself has to
        // notice a plain field write.
        const std::string after = drawn();
        EXPECT_NE(after, before) << "the change shows nothing: the case tests nothing";
        // Equal strings mean that nothing stale was reused. The check before it is needed because
        // a change with no visible effect would pass here even if it went unnoticed.
        EXPECT_EQ(after, drawnAfresh());
        // A fresh interface for the next case.
        world.destroy(canvasObject);
        frame();
        canvasObject = world.createObject("Canvas");
        // The base class pointer has to follow as well, since one case writes referenceSize
        // through it. A new Canvas starts from its default fields.
        canvas = canvasObject->addComponent<Canvas>();
        // The window size lives in the fixture and not on the canvas, so it is put back by hand,
        // before the next case draws.
        width = 1280;
        height = 720;
        build();
    }
}

}  // namespace
