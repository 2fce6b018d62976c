// Renderers in a world: what the frame's draw list holds for the shapes, sprites and texts that
// content authors place, and which camera it is built for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/CoveredArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

using test::coveredArea;

// Holds one world with an enabled camera, whose view the tests draw through build() without
// running a frame. shape() puts each renderer on an object of its own. render is taken from world,
// so world must stay declared first. The log is quiet from constructor to destructor.
class RenderModuleTest : public ::testing::Test {
protected:
    RenderModuleTest() {
        log::setQuiet(true);
        cameraObject = world.createObject("Main Camera");
        camera = cameraObject->addComponent<Camera>();
    }
    ~RenderModuleTest() override { log::setQuiet(false); }

    ShapeRenderer* shape(Kind kind, Vec2 at = {}, Object* parent = nullptr) {
        Object* o = world.createObject("shape", parent);
        o->transform().setLocalPosition(Vec3(at));
        auto* s = o->addComponent<ShapeRenderer>();
        s->kind = kind;
        return s;
    }
    // The list returned belongs to the render module and is filled again by the next build, so
    // references from two calls show the same, latest content. Read what is needed before building
    // again.
    const DrawList& build() {
        render.build(1280, 720);
        return render.drawList();
    }

    World world;
    RenderModule& render = world.module<RenderModule>();
    Object* cameraObject = nullptr;
    Camera* camera = nullptr;
};

// The areas come from geometry: the polygon is a unit square less a notch of 1 * 0.8 / 2 = 0.4,
// which leaves 0.6; the outline is the 1.1 square less the 0.9 square, 0.4. Line widths grow with
// the scale too, so each area grows by its square: 0.6 becomes 2.4 at scale 2. The turn by 30
// degrees must change nothing.
TEST_F(RenderModuleTest, EveryKindCoversItsAreaThroughTheObjectScale) {
    struct Case {
        Kind kind;
        std::vector<Vec2> points;
        float area;  // at scale 1
        float tolerance;
    };
    const Case cases[] = {
        {Kind::Rect, {}, 2.0f, 1e-5f},
        {Kind::Gradient, {}, 2.0f, 1e-5f},
        {Kind::RoundedRect, {}, 2.0f - (4 - kPi) * 0.04f, 0.01f},  // corners of radius 0.2
        {Kind::Circle, {}, kPi * 0.25f, 0.01f},                   // radius 0.5
        {Kind::Polygon, {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.2f}, {0, 1}}, 0.6f, 1e-5f},
        {Kind::LineStrip, {{0, 0}, {2, 0}}, 0.2f, 1e-5f},                        // width 0.1
        {Kind::Outline, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.1f * 1.1f - 0.9f * 0.9f, 1e-4f},  // half the width each side
    };
    for (const Case& c : cases)
        for (float scale : {1.0f, 2.0f}) {
            World w;
            Object* cam = w.createObject("cam");
            cam->addComponent<Camera>();
            Object* o = w.createObject("s");
            o->transform().setLocalScale({scale, scale});
            o->transform().setLocalRotation(30);
            auto* s = o->addComponent<ShapeRenderer>();
            s->kind = c.kind;
            s->points = c.points;
            s->size = {2, 1};
            s->radius = c.kind == Kind::RoundedRect ? 0.2f : 0.5f;
            // 64 segments give the circle of radius 0.5 an area of 0.7841 against the true 0.7854,
            // well inside the 0.01 allowed.
            s->segments = 64;
            RenderModule& r = w.module<RenderModule>();
            r.build(1280, 720);
            EXPECT_NEAR(coveredArea(r.drawList()), c.area * scale * scale, c.tolerance * scale * scale)
                << "kind " << static_cast<int>(c.kind) << " scale " << scale;
        }
}

// A shape that grows, shrinks, fades and changes its fields frame by frame (a puff of smoke) draws
// what the same shape made fresh at that moment draws, vertex for vertex.
TEST_F(RenderModuleTest, AShapeThatChangesEveryFrameDrawsAsAFreshOne) {
    struct Look {
        Kind kind;
        float scale, alpha;
        int segments;
        float outline;
    };
    // Used for both the lasting shape and the fresh one, so they can differ only by what the
    // lasting one kept from earlier frames. The y scale is half the x scale, so circles are
    // stretched as well as grown.
    auto configure = [](Object& o, ShapeRenderer& s, const Look& l) {
        o.transform().setLocalScale({l.scale, l.scale * 0.5f});
        o.transform().setLocalRotation(l.scale * 40);
        s.kind = l.kind;
        s.radius = 0.15f;
        s.size = {0.6f, 0.4f};
        s.offset = {0.08f, 0.06f};
        s.color = Color{0.8f, 0.8f, 0.82f, l.alpha};
        s.segments = l.segments;
        s.outlineWidth = l.outline;
    };
    auto drawn = [](World& w) {
        RenderModule& r = w.module<RenderModule>();
        r.build(1920, 1080);
        return r.drawList().drawnVertices();
    };
    std::vector<Look> looks;
    for (int i = 0; i <= 400; ++i) {
        const float t = static_cast<float>(i % 100) / 100.0f;  // four lives, growing through the steps
        // At i = 150, t is 0.5, the scale 0.3 + 1.85 + 0.0003 = 2.1503 and alpha 0.5. The small i
        // % 7 term keeps the lives from repeating the very same scales: i = 0 gives 0.3, i = 100
        // gives 0.3002. The fixed segment count and the outline are on for a while only, so the
        // change back to 0 is tested too.
        looks.push_back({i < 300 ? Kind::Circle : Kind::RoundedRect, 0.3f + t * 3.7f + (i % 7) * 1e-4f, 1 - t,
                         i >= 200 && i < 230 ? 24 : 0, i >= 250 && i < 260 ? 0.02f : 0});
    }
    for (float scale : {2.0f, 0.5f, 2.0f, 0.25f, 1e-3f, 0.0f, 2.0f})  // back and forth, down to nothing
        looks.push_back({Kind::Circle, scale, 1, 0, 0});
    // This one object goes through every look in turn, so geometry left over from an earlier look
    // would show as a difference from the fresh world's.
    Object* o = world.createObject("puff");
    auto* s = o->addComponent<ShapeRenderer>();
    for (const Look& look : looks) {
        configure(*o, *s, look);
        World fresh;
        fresh.createObject("cam")->addComponent<Camera>();
        Object* f = fresh.createObject("puff");
        configure(*f, *f->addComponent<ShapeRenderer>(), look);
        const std::vector<DrawVertex> expected = drawn(fresh), got = drawn(world);
        ASSERT_EQ(got.size(), expected.size()) << look.scale;
        for (size_t v = 0; v < got.size(); ++v) {
            // The bytes are compared, with no tolerance: even 0 against -0 would fail. Texture
            // coordinates are not compared.
            ASSERT_EQ(std::memcmp(&got[v].position, &expected[v].position, sizeof(Vec2)), 0) << look.scale << " " << v;
            ASSERT_EQ(std::memcmp(&got[v].color, &expected[v].color, sizeof(Color)), 0) << look.scale << " " << v;
        }
    }
}

TEST_F(RenderModuleTest, ShapesFollowParentsOffsetAndAngle) {
    Object* parent = world.createObject("bike");
    parent->transform().setLocalPosition({3, 1, 0});
    parent->transform().setLocalRotation(90);
    ShapeRenderer* s = shape(Kind::Rect, {1, 0}, parent);
    s->size = {2, 1};
    s->pivot = {0, 0};
    s->offset = {0, 1};
    s->angle = 0;
    const DrawList& list = build();
    ASSERT_EQ(list.vertices().size(), 4u);
    // The child sits at (3, 1) + (1, 0) turned a quarter = (3, 2), turned 90 degrees. Its corner
    // (2, 0) + offset (0, 1) = (2, 1), turned a quarter: (-1, 2); moved: (2, 4).
    EXPECT_NEAR(list.vertices()[1].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(list.vertices()[1].position.y, 4.0f, 1e-5f);

    // The shape's own angle turns it about its offset.
    s->angle = 90;
    const DrawList& turned = build();
    ASSERT_EQ(turned.vertices().size(), 4u);
    // Corner (2, 0) turned a quarter about the offset: (0, 2) + (0, 1) = (0, 3); on the child: (0, 2).
    bool found = false;
    // (0, 3) turned by the child's quarter is (-3, 0), and moved by (3, 2) it is (0, 2). The
    // search goes over every vertex, so the test does not depend on which one holds that corner.
    for (const DrawVertex& v : turned.vertices()) found = found || (v.position - Vec2{0, 2}).length() < 1e-4f;
    EXPECT_TRUE(found);
}

TEST_F(RenderModuleTest, OutlineJoinsItsFillInOneBatchAndDrawsOverIt) {
    ShapeRenderer* s = shape(Kind::Circle);
    s->color = Color::hex(0xff0000);
    s->outlineWidth = 0.05f;
    s->outlineColor = Color::hex(0x000000);
    ShapeRenderer* t = shape(Kind::Rect, {2, 0});  // same order: same batch
    t->color = Color::hex(0x00ff00);
    const DrawList& list = build();
    ASSERT_EQ(list.commands().size(), 1u);
    const auto& v = list.vertices();
    EXPECT_EQ(v.front().color, Color::hex(0xff0000));
    // Within one command later vertices paint over earlier ones, so their order is the proof: red
    // fill first, then the black outline, then the green rect that was made second. The scan finds
    // where the outline starts; everything before it must be fill.
    size_t firstBlack = 0;
    while (firstBlack < v.size() && v[firstBlack].color != Color::hex(0x000000)) ++firstBlack;
    ASSERT_LT(firstBlack, v.size());
    EXPECT_EQ(v.back().color, Color::hex(0x00ff00));
    for (size_t i = 0; i < firstBlack; ++i) EXPECT_EQ(v[i].color, Color::hex(0xff0000));
}

TEST_F(RenderModuleTest, SubmitsEnabledRenderersInTheOrderTheyWereEnabled) {
    ShapeRenderer* a = shape(Kind::Rect);
    ShapeRenderer* b = shape(Kind::Rect);
    ShapeRenderer* c = shape(Kind::Rect);
    a->color = Color::hex(0xff0000);
    b->color = Color::hex(0x00ff00);
    c->color = Color::hex(0x0000ff);
    auto colours = [&] {
        std::vector<Color> out;
        const DrawList& list = build();
        for (size_t i = 0; i < list.vertices().size(); i += 4) out.push_back(list.vertices()[i].color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{a->color, b->color, c->color}));
    b->setEnabled(false);
    EXPECT_EQ(colours(), (std::vector<Color>{a->color, c->color}));
    // Enabling again puts b at the end of the line, not back in its old place between a and c.
    b->setEnabled(true);
    EXPECT_EQ(colours(), (std::vector<Color>{a->color, c->color, b->color}));
    c->object().setActive(false);
    EXPECT_EQ(colours(), (std::vector<Color>{a->color, b->color}));
    world.destroy(&a->object());
    world.frame(1.0f / 60);
    EXPECT_EQ(colours(), (std::vector<Color>{b->color}));
    EXPECT_EQ(render.rendererCount(), 1u);
}

TEST_F(RenderModuleTest, ShapesOutsideTheViewAreSkipped) {
    // 1280x720 at size 5: the view is 8.9 units each side of the centre.
    ShapeRenderer* edge = shape(Kind::Circle, {9.2f, 0});  // reaches in by 0.3
    // Half the view width is 5 * 1280 / 720 = 8.89, so the edge circle's centre at 9.2 is outside:
    // the check has to use a shape's extent, not its centre.
    ShapeRenderer* far = shape(Kind::Circle, {30, 0});
    edge->color = Color::hex(0xff0000);
    far->color = Color::hex(0x00ff00);
    const DrawList& list = build();
    ASSERT_FALSE(list.vertices().empty());
    for (const DrawVertex& v : list.vertices()) EXPECT_EQ(v.color, edge->color);
    // Now the view spans about 21.1 to 38.9, so the two change roles: being skipped once must not
    // keep a shape out of later builds.
    cameraObject->transform().setPosition(Vec2{30, 0});
    const DrawList& moved = build();
    ASSERT_FALSE(moved.vertices().empty());
    for (const DrawVertex& v : moved.vertices()) EXPECT_EQ(v.color, far->color);
}

TEST_F(RenderModuleTest, FillViewCoversTheWholeViewAlsoWhenTurned) {
    ShapeRenderer* sky = shape(Kind::Gradient, {100, 100});  // its own position does not matter
    sky->fillView = true;
    cameraObject->transform().setPosition(Vec2{4, -2});
    cameraObject->transform().setRotation(25);
    camera->orthographicSize = 7;
    const DrawList& list = build();
    ASSERT_EQ(list.vertices().size(), 4u);
    // Vertices 0 and 2 are taken as the low and high corners of an upright box. Turned by 25
    // degrees, a view of half size 12.44 by 7 reaches 12.44 * 0.906 + 7 * 0.423 = 14.24 sideways
    // and 11.60 up and down, so a quad of the unturned size would leave corners bare.
    const Vec2 lo = list.vertices()[0].position, hi = list.vertices()[2].position;
    const CameraView view = camera->view();
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{1280, 0}, Vec2{0, 720}, Vec2{1280, 720}}) {
        Vec2 p = view.screenToWorld(pixel, 1280, 720);
        EXPECT_TRUE(p.x >= lo.x - 1e-3f && p.x <= hi.x + 1e-3f && p.y >= lo.y - 1e-3f && p.y <= hi.y + 1e-3f)
            << pixel.x << "," << pixel.y;
    }
}

TEST_F(RenderModuleTest, MainCameraIsTheFirstMarkedMainElseTheFirstEnabled) {
    Object* other = world.createObject("Other");
    Camera* second = other->addComponent<Camera>();
    EXPECT_EQ(Camera::mainCamera(world), camera);
    second->main = true;
    EXPECT_EQ(Camera::mainCamera(world), second);
    // second is still marked main, but a camera on an inactive object does not count, so the
    // choice falls back to the first enabled one.
    other->setActive(false);
    EXPECT_EQ(Camera::mainCamera(world), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::mainCamera(world), nullptr);
    EXPECT_EQ(render.view().centre, (Vec2{}));  // a default view, not a crash
    EXPECT_GT(render.view().orthoSize, 0);
}

// Notes the size handed over at each call, so the number of entries is the number of draws, and
// lays a half-transparent rect over the whole screen at a low sorting order.
struct RecordingDrawer : ScreenDrawer {
    std::vector<Vec2> sizes;
    void draw(DrawList& list, float w, float h) override {
        sizes.push_back({w, h});
        list.rect(DrawSpace::Screen, -100, {0, 0}, {w, h}, Color::hex(0x000000, 0.5f));
    }
};

TEST_F(RenderModuleTest, ScreenDrawersFollowTheWorldAndDrawingIsOffUntilAFrontEndAsks) {
    RecordingDrawer drawer;
    render.addScreenDrawer(&drawer);
    // Order 1000 against the drawer's -100 would put the shape on top if order alone decided. The
    // sorted list must compare the space first, so screen drawing stays above the world.
    shape(Kind::Rect)->sortingOrder = 1000;
    world.frame(1.0f / 60);
    EXPECT_TRUE(drawer.sizes.empty());  // headless: the draw step builds nothing
    render.setDrawingEnabled(true);
    render.setViewport(2340, 1080);
    world.frame(1.0f / 60);
    ASSERT_EQ(drawer.sizes.size(), 1u);
    EXPECT_EQ(drawer.sizes[0], (Vec2{2340, 1080}));
    const auto& sorted = render.drawList().sorted();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].space, DrawSpace::World);
    EXPECT_EQ(sorted[1].space, DrawSpace::Screen);
    // The module was given a pointer to a local, so it has to be taken out before the test ends.
    // The count staying at 1 shows the drawer is no longer called.
    render.removeScreenDrawer(&drawer);
    world.frame(1.0f / 60);
    EXPECT_EQ(drawer.sizes.size(), 1u);
}

// Headless runs never build a draw list: scenes built and torn down again must not leave their
// renderers' places behind.
TEST_F(RenderModuleTest, RenderersThatComeAndGoLeaveNoPlacesBehindWithoutDrawing) {
    // 50 rounds of 100 renderers would add up to 5000 places if none were freed; the limit of 200
    // is room for two rounds. Destroying the parent takes the children with it, and the frames let
    // the world run both with and without them.
    for (int round = 0; round < 50; ++round) {
        Object* scene = world.createObject("scene");
        for (int i = 0; i < 100; ++i) world.createObject("shape", scene)->addComponent<ShapeRenderer>();
        world.frame(1.0f / 60);
        world.destroy(scene);
        world.frame(1.0f / 60);
    }
    EXPECT_EQ(render.rendererCount(), 0u);
    EXPECT_LE(render.rendererSlots(), 200u);
}

TEST_F(RenderModuleTest, ABadPolygonIsReportedOnceAndDrawsNothing) {
    log::Capture capture;
    ShapeRenderer* s = shape(Kind::Polygon);
    s->object().name = "Ground";
    // Two points enclose nothing. The object's name is set so that its error can be found in the
    // log, and the second build must not report it again.
    s->points = {{0, 0}, {1, 1}};
    build();
    build();
    EXPECT_TRUE(render.drawList().commands().empty());
    size_t errors = 0;
    for (const std::string& line : capture.lines()) errors += line.find("Ground") != std::string::npos;
    EXPECT_EQ(errors, 1u);
}

TEST_F(RenderModuleTest, SpritesAndTextsPlaceThemselvesOnTheirObject) {
    Object* o = world.createObject("coin");
    o->transform().setLocalPosition({1, 2, 0});
    o->transform().setLocalScale({2, 2});
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->image = "Sprites/coin";
    sprite->size = {1, 0.5f};
    // From pivot (0, 0), size 1 by 0.5 at scale 2 spans x 1 to 3 and y 2 to 3. The sprite is added
    // before the label, so it is command 0 and the text command 1.
    sprite->pivot = {0, 0};
    sprite->flipX = true;
    auto* label = o->addComponent<TextRenderer>();
    label->text = "+10";
    label->fontSize = 0.5f;
    label->box = {2, 1};
    const DrawList& list = build();
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& image = list.commands()[0];
    EXPECT_EQ(image.image, "Sprites/coin");
    // Flipped in place: the quad still spans x 1..3, with the image's right edge (u = 1) on the left.
    float minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = 0; i < image.vertexCount; ++i) {
        const DrawVertex& v = list.vertices()[image.firstVertex + i];
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        if (std::fabs(v.position.x - 1) < 1e-5f) {
            EXPECT_EQ(v.uv.x, 1.0f);
        }
    }
    EXPECT_NEAR(minX, 1.0f, 1e-5f);
    EXPECT_NEAR(maxX, 3.0f, 1e-5f);
    const DrawCommand& text = list.commands()[1];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(text.fontSize, 1.0f);           // scaled with the object
    EXPECT_EQ(text.boxSize, (Vec2{4, 2}));
    EXPECT_EQ(text.origin, (Vec2{-1, 3}));          // box centred on (1, 2): its top-left corner
    EXPECT_EQ(text.align, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// What a content author writes for a camera rig and a bike part reaches the components.
TEST(RenderContentTest, ContentFilesSetTheRenderFieldsByName) {
    log::setQuiet(true);
    World world;
    // The camera's entry refers to the bike before the bike itself appears, so references can only
    // be settled once the whole tree is read.
    const auto tree = nlohmann::json::parse(R"({
      "name": "Level", "children": [
        {"id": "cam", "name": "Main Camera", "components": [
          {"type": "Camera", "orthographicSize": 6, "background": "#87C5EA", "main": true},
          {"type": "FollowCamera", "target": "bike", "camera": "cam", "orthoSize": 5.5, "dampingX": 0.2,
           "keepInView": [0.6, 0.5]},
          {"type": "CameraNoise", "amplitudeGain": 0, "frequencyGain": 2, "seed": 9}]},
        {"id": "bike", "name": "Bike", "position": [3, 1], "components": [
          {"type": "ShapeRenderer", "kind": "roundedRect", "size": [1.6, 0.4], "radius": 0.15, "color": "#E53935",
           "outlineWidth": 0.05, "sortingOrder": 12},
          {"type": "ShapeRenderer", "kind": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "color": [0, 0, 1, 0.5]},
          {"type": "TextRenderer", "text": "GO", "align": "right", "bold": true},
          {"type": "SpriteRenderer", "image": "Sprites/flag", "flipX": true}]}]})");
    Object* level = world.content().instantiateJson(tree, "level.json", nullptr);
    ASSERT_NE(level, nullptr);
    Object* cam = level->find("Main Camera");
    Object* bike = level->find("Bike");
    ASSERT_TRUE(cam && bike);
    auto* camera = cam->getComponent<Camera>();
    auto* follow = cam->getComponent<FollowCamera>();
    ASSERT_TRUE(camera && follow);
    EXPECT_TRUE(camera->main);
    EXPECT_EQ(camera->background, Color::hex(0x87c5ea));
    EXPECT_EQ(follow->target.get(), bike);
    EXPECT_EQ(follow->camera.get(), camera);
    EXPECT_FLOAT_EQ(follow->orthoSize(), 5.5f);
    EXPECT_EQ(follow->keepInView, (Vec2{0.6f, 0.5f}));
    // FollowCamera finds the CameraNoise beside it on the object without being told in the file,
    // even though the noise is written after it.
    EXPECT_EQ(follow->noise()->seed, 9);
    auto shapes = bike->getComponents<ShapeRenderer>();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->kind, ShapeRenderer::Kind::RoundedRect);
    EXPECT_EQ(shapes[0]->sortingOrder, 12);
    EXPECT_EQ(shapes[1]->points.size(), 3u);
    EXPECT_EQ(shapes[1]->color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(bike->getComponent<TextRenderer>()->align, TextRenderer::Align::Right);
    EXPECT_TRUE(bike->getComponent<SpriteRenderer>()->flipX);

    // The first frame frames the bike with the authored size.
    world.frame(1.0f / 60);
    // The bike is at (3, 1), so the camera settles one unit above it. It gets there in one frame
    // despite the damping, and the noise gain of 0 adds no shake, which lets the position be
    // compared exactly.
    EXPECT_EQ(cam->transform().position().xy(), (Vec2{3, 2}));
    // The camera's own 6 is replaced by the follow camera's 5.5.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.5f);
    log::setQuiet(false);
}

}  // namespace
}  // namespace engine
