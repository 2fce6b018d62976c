// A view shows world objects inside an interface rect: they draw there, in screen space and in
// the interface's order, and not in the world.
#include "UiFixture.h"

#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/UiView.h"

using namespace engine;

namespace {

class View : public uitest::UiFixture {
protected:
    // A unit square centred on its object.
    ShapeRenderer* square(Object* parent, Vec2 at, int order = 0) {
        Object* o = world.createObject("Square", parent);
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto* s = o->addComponent<ShapeRenderer>();
        s->kind = ShapeRenderer::Kind::Rect;
        s->size = {1, 1};
        s->sortingOrder = order;
        s->color = Color::hex(0xff0000);
        return s;
    }
    std::vector<const DrawCommand*> commands(DrawSpace space) {
        auto& render = world.module<RenderModule>();
        render.build(1920, 1080);
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : render.drawList().commands())
            if (c.space == space && c.kind == DrawCommand::Kind::Triangles) out.push_back(&c);
        return out;
    }
    UiBox bounds(const DrawCommand& c) {
        const auto& v = world.module<RenderModule>().drawList().vertices();
        UiBox b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (uint32_t i = 0; i < c.vertexCount; ++i) {
            const Vec2 p = v[c.firstVertex + i].position;
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
        return b;
    }
};

}  // namespace

TEST_F(View, ObjectsBelowAViewDrawInItsRectAndNotInTheWorld) {
    // A 400 x 200 rect whose top-left corner is at (100, 100) of the window; the view's world box
    // is 4 x 2 about (1, 0): 100 pixels a unit, world (1, 0) at the rect's middle (300, 200).
    Object* frame = element("Frame", nullptr, {0, 1}, {100, -100}, {400, 200});
    auto* view = frame->addComponent<UiView>();
    view->centre = {1, 0};
    view->size = {4, 2};
    square(frame, {2, 0.5f});
    square(nullptr, {0, 0});  // not below a view: a world object
    ASSERT_EQ(commands(DrawSpace::World).size(), 1u);
    auto screen = commands(DrawSpace::Screen);
    ASSERT_EQ(screen.size(), 1u);
    UiBox b = bounds(*screen[0]);
    // World (2, 0.5) is 100 px right of and 50 px above the middle; the square spans 100 px.
    EXPECT_NEAR(b.min.x, 350, 0.01);
    EXPECT_NEAR(b.max.x, 450, 0.01);
    EXPECT_NEAR(b.min.y, 100, 0.01);
    EXPECT_NEAR(b.max.y, 200, 0.01);
    // The objects below a view are no part of the interface layout.
    EXPECT_EQ(ui.layout().nodeOf(*frame->children()[0]), nullptr);
}

TEST_F(View, AViewKeepsItsWorldBoxProportionsAndItsShapesOrder) {
    // A wide rect and a square world box: the box fits the height, centred.
    Object* frame = element("Frame", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 200});
    auto* view = frame->addComponent<UiView>();
    view->size = {2, 2};
    ShapeRenderer* back = square(frame, {0, 0}, 5);
    ShapeRenderer* front = square(frame, {0, 0}, 1);
    back->size = {2, 2};
    front->color = Color::hex(0x00ff00);
    auto screen = commands(DrawSpace::Screen);
    // Sorting order 1 before 5, whatever the order of the objects: drawn as two merged or separate
    // commands of the interface's order, the smaller square first.
    const auto& v = world.module<RenderModule>().drawList().vertices();
    ASSERT_FALSE(screen.empty());
    const DrawVertex& firstVertex = v[screen[0]->firstVertex];
    EXPECT_EQ(firstVertex.color.g, 1.0f) << "the lower sorting order draws first";
    UiBox all = bounds(*screen.back());
    EXPECT_NEAR(all.width(), 200, 0.01) << "2 units fill the 200 px height";
    EXPECT_NEAR(all.centre().x, 960, 0.01);
    EXPECT_NEAR(all.centre().y, 540, 0.01);
}
