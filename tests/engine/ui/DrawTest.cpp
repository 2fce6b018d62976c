// What the interface puts in the draw list: order between and within canvases, text sizes.
#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

// Reduces the draw list to a vector of colours, so a test that gives each element its own colour
// can check the order with one comparison.
class Drawing : public uitest::UiFixture {
protected:
    // Elements with the same parent size share one centre and one size, so they overlap fully and
    // only the drawing order decides which is seen. A null parent means the fixture's canvas.
    Object* filled(const std::string& name, Object* parent, Color color) {
        Object* o = element(name, parent, {0.5f, 0.5f}, {0, 0}, {200, 100});
        o->addComponent<UiImage>()->color = color;
        return o;
    }
    // Colours of the triangle commands in drawing order.
    std::vector<Color> drawnColours() {
        DrawList list;
        ui.drawUi(list, 1280, 720);
        std::vector<Color> out;
        std::vector<DrawVertex> vertices;
        std::vector<uint32_t> indices;
        for (const DrawCommand& c : list.sorted())
            if (c.kind == DrawCommand::Kind::Triangles && c.space == DrawSpace::Screen) {
                list.resolve(c, vertices, indices);
                // Two triangles make six indices, and the first vertex stands for the whole quad.
                // An element with more triangles than that would be listed several times.
                for (uint32_t i = 0; i < indices.size(); i += 6)  // one quad per element here
                    out.push_back(vertices[indices[i]].color);
            }
        return out;
    }
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

}  // namespace

TEST_F(Drawing, LaterSiblingsDrawOnTopAndHigherCanvasesAboveLowerOnes) {
    filled("back", nullptr, kRed);
    filled("front", nullptr, kGreen);
    Object* popupRoot = world.createObject("Popup");
    popupRoot->addComponent<Canvas>()->sortingOrder = 5;
    filled("popup", popupRoot, kBlue);
    // With 10 against 5 the popup's blue comes first, although its canvas was created later; red
    // and green keep their sibling order.
    canvas->sortingOrder = 10;  // the first canvas now draws above the popup canvas
    EXPECT_EQ(drawnColours(), (std::vector<Color>{kBlue, kRed, kGreen}));
    canvas->sortingOrder = 0;
    EXPECT_EQ(drawnColours(), (std::vector<Color>{kRed, kGreen, kBlue}));
    popupRoot->setActive(false);
    EXPECT_EQ(drawnColours(), (std::vector<Color>{kRed, kGreen}));
}

TEST_F(Drawing, TextSizesScaleWithTheCanvasAndTheTextSitsInItsRect) {
    // Anchored to the top-left corner with y pointing up, so -50 becomes 50 down in the window. At
    // 1280/1920 = 2/3 the origin is (66.67, 33.33), the box 266.67 wide and the font 60 * 2/3 =
    // 40.
    Object* label = element("label", nullptr, {0, 1}, {100, -50}, {400, 80});
    auto* text = label->addComponent<UiText>();
    text->text = "#7";
    text->fontSize = 60;
    text->align = UiText::Align::Right;
    DrawList list;
    ui.drawUi(list, 1280, 720);  // scale 2/3
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.text, "#7");
    EXPECT_NEAR(c.fontSize, 40, 1e-3f);
    EXPECT_NEAR(c.origin.x, 100 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(c.origin.y, 50 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(c.boxSize.x, 400 * 2.0f / 3, 1e-3f);
    EXPECT_EQ(c.align, 2);
    // The game changes the text; the next frame shows it.
    text->text = "#8";
    // Emptied so that index 0 can only be the command of the second frame.
    list.clear();
    ui.drawUi(list, 1280, 720);
    EXPECT_EQ(list.commands()[0].text, "#8");
}

TEST_F(Drawing, GradientButtonsShadeFromBottomToTop) {
    Object* o = element("bt", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = o->addComponent<UiImage>();
    image->color = kRed;  // bottom
    image->gradient = true;
    image->topColor = kBlue;
    image->cornerRadius = 20;
    image->outlineWidth = 4;
    DrawList list;
    // At the reference size the scale is 1: 100 units centred on 540 give the edges 490 and 590
    // checked below.
    ui.drawUi(list, 1920, 1080);
    float topY = 1e9f, bottomY = -1e9f;
    Color top{}, bottom{};
    for (const DrawVertex& v : list.drawnVertices()) {
        // Skipped so that the extremes measure the gradient fill and not the outline around it.
        if (v.color == Color{0, 0, 0, 1}) continue;  // the outline
        if (v.position.y < topY) { topY = v.position.y; top = v.color; }
        if (v.position.y > bottomY) { bottomY = v.position.y; bottom = v.color; }
    }
    EXPECT_NEAR(topY, 490, 0.01f);
    EXPECT_NEAR(bottomY, 590, 0.01f);
    EXPECT_EQ(top, kBlue);
    EXPECT_EQ(bottom, kRed);
}
