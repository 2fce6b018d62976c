// Films: a recording keeps each shape once however it is moved, turned, grown or faded; what a
// reader rebuilds from the file is what was drawn, within the file's rounding; playback fits the
// recorded view into a rect; a file that is not a film says where it is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Film.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/CoveredArea.h"

namespace engine {
namespace {

using Kind = ShapeRenderer::Kind;

using test::coveredArea;

// One small scene is built for each test and posed by frame number, so a recording can be compared
// with what the renderers draw. The constructor adds the shapes, pose() sets what changes, and
// record() poses and captures in turn. world must stay declared first: render and layer are
// initialised from it before the constructor body runs, and the hills need layer as their parent.
class FilmTest : public ::testing::Test {
protected:
    FilmTest() {
        log::setQuiet(true);
        cameraObject = world.createObject("Main Camera");
        cameraObject->addComponent<Camera>();
        // The sorting orders decide how the tests index the draws: the hills at -1 are draws 0 to
        // 2, the ground at 0 is draw 3, the wheel at 2 is draw 4 and the puff at 3 comes last.
        // Changing an order here shifts first[3], first[4] and back().
        ground = shape(Kind::Rect, {0, -2}, 0);
        ground->size = {30, 1};
        for (int i = 0; i < 3; ++i) {
            ShapeRenderer* hill = shape(Kind::Polygon, {-4.0f + 4.0f * i, 1}, -1, layer);
            hill->points = {{-1, 0}, {1, 0}, {0, 1.5f}};
            hill->color = Color::hex(0x335533);
        }
        wheel = shape(Kind::Circle, {-5, -1}, 2);
        wheel->radius = 0.4f;
        puff = shape(Kind::Circle, {0, 0}, 3);
        puff->radius = 0.3f;
        puff->color = Color::hex(0xdddddd, 0.8f);
    }
    ShapeRenderer* shape(Kind kind, Vec2 at, int order, Object* parent = nullptr) {
        Object* o = world.createObject("shape", parent);
        o->transform().setLocalPosition(Vec3(at));
        auto* s = o->addComponent<ShapeRenderer>();
        s->kind = kind;
        s->sortingOrder = order;
        return s;
    }
    // Frame n of a small ride: the wheel rolls, the camera follows, the backdrop drifts, a puff
    // grows and fades.
    void pose(int n) {
        // Every value is worked out from n alone, not added to the last pose, so pose(4) after
        // record(5) gives the last recorded frame again. The puff's alpha is 0.8 - 0.57 = 0.23 at
        // n = 19 and would fall below zero from n = 27.
        const float t = static_cast<float>(n);
        wheel->transform().setLocalPosition({-5 + 0.3f * t, -1, 0});
        wheel->transform().setLocalRotation(-20 * t);
        cameraObject->transform().setLocalPosition({0.3f * t, 0, 0});
        layer->transform().setLocalPosition({0.2f * t, 0, 0});
        puff->transform().setLocalScale({1 + 0.1f * t, 1 + 0.1f * t});
        puff->color.a = 0.8f - 0.03f * t;
    }
    Film record(int frames) {
        FilmRecorder recorder(30, 1280, 720);
        for (int n = 0; n < frames; ++n) {
            pose(n);
            recorder.capture(render);
        }
        return recorder.film();
    }

    World world;
    RenderModule& render = world.module<RenderModule>();
    Object* cameraObject = nullptr;
    Object* layer = world.createObject("layer");
    ShapeRenderer *ground = nullptr, *wheel = nullptr, *puff = nullptr;
};

TEST_F(FilmTest, EachShapeIsKeptOnceHoweverItIsMovedTurnedGrownOrFaded) {
    const Film film = record(20);
    ASSERT_EQ(film.frames.size(), 20u);
    // The puff is drawn with more segments as it grows: a mesh for each count, never two alike.
    std::set<std::tuple<size_t, std::vector<uint32_t>, float>> shapes;
    for (const FilmMesh& m : film.meshes) EXPECT_TRUE(shapes.insert({m.points.size(), m.indices, m.colors[0].r}).second);
    const auto& first = film.frames[0].draws;
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].mesh, first[1].mesh) << "one hill for three";
    EXPECT_EQ(first[1].mesh, first[2].mesh);
    for (const FilmFrame& f : film.frames) {
        EXPECT_EQ(f.draws[3].mesh, first[3].mesh) << "the ground";
        EXPECT_EQ(f.draws[4].mesh, first[4].mesh) << "the wheel, turned";
    }
    EXPECT_FLOAT_EQ(film.seconds(), 20.0f / 30);
    const FilmDraw& lastPuff = film.frames[19].draws.back();
    // At frame 19 the scale is 1 + 1.9 = 2.9, measured from the unscaled circle even if this mesh
    // was first stored at a later size. The opacity may be split between mesh and draw, so only
    // the product is checked, against 0.23.
    EXPECT_NEAR(lastPuff.scale.x, 1 + 0.1f * 19, 0.01f);
    EXPECT_NEAR(film.meshes[lastPuff.mesh].colors[0].a * lastPuff.alpha, 0.8f - 0.03f * 19, 0.01f);
}

TEST_F(FilmTest, AReaderRebuildsWhatWasDrawnWithinTheRounding) {
    const Film film = record(20);
    // Going through dump() and parse() tests the text a file would hold, with its rounded numbers,
    // rather than the json object in memory.
    const nlohmann::json text = nlohmann::json::parse(film.toJson().dump());
    Film read;
    std::string error;
    ASSERT_TRUE(Film::fromJson(text, read, &error)) << error;
    ASSERT_EQ(read.frames.size(), film.frames.size());
    for (size_t n = 0; n < film.frames.size(); ++n) {
        const auto& a = film.frames[n].draws;
        const auto& b = read.frames[n].draws;
        ASSERT_EQ(a.size(), b.size()) << "frame " << n;
        EXPECT_NEAR(read.frames[n].view.centre.x, film.frames[n].view.centre.x, 1e-3f);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].mesh, b[i].mesh);
            EXPECT_NEAR(a[i].translation.x, b[i].translation.x, 3e-3f) << "frame " << n << " draw " << i;
            EXPECT_NEAR(a[i].translation.y, b[i].translation.y, 3e-3f);
            EXPECT_NEAR(a[i].angle, b[i].angle, 0.01f);
            EXPECT_NEAR(a[i].scale.x, b[i].scale.x, 1e-3f);
            EXPECT_NEAR(a[i].alpha, b[i].alpha, 0.01f);
        }
    }
    // Six draws written singly would take six entries. With one each for the wheel and the puff,
    // at most two are left for the other four shapes.
    for (size_t n = 1; n < text["frames"].size(); ++n)
        EXPECT_LE(text["frames"][n]["d"].size(), 4u) << "the hills and the ground go as runs of the frame before";
}

TEST_F(FilmTest, PlaybackFitsTheRecordedViewIntoTheRect) {
    const Film film = record(5);
    pose(4);
    render.build(1280, 720);
    const float direct = coveredArea(render.drawList());
    DrawList list;
    // A 16:9 rect half the size: 36 pixels a world unit (a view 10 units tall), plus the background.
    film.draw(list, 0, {100, 50}, {740, 410}, film.frames[4]);
    // The rect from (100, 50) to (740, 410) is 640 by 360 pixels. 360 / 10 gives 36 pixels a unit,
    // so areas grow by 36 * 36 = 1296 once the background's own area is taken off.
    const float background = 640.0f * 360.0f;
    EXPECT_NEAR(coveredArea(list) - background, direct * 36 * 36, direct * 36 * 36 * 0.01f);
    for (const DrawVertex& v : list.vertices()) {
        EXPECT_GE(v.position.x, -2000);  // placed, not garbage; the clip keeps what shows inside
        EXPECT_LE(v.position.x, 3000);
    }
    ASSERT_FALSE(list.commands().empty());
    EXPECT_FLOAT_EQ(list.commands().back().clip[2], 640) << "drawn inside the rect";
    // A wider rect letterboxes: the picture keeps its proportions, centred.
    DrawList wide;
    film.draw(wide, 0, {0, 0}, {1000, 360}, film.frames[4]);
    // At height 360 a 16:9 picture is 640 wide; the 360 left over is split, 180 on each side.
    EXPECT_FLOAT_EQ(wide.commands().back().clip[0], 180);
    EXPECT_FLOAT_EQ(wide.commands().back().clip[2], 640);
    EXPECT_EQ(film.frameAt(0), &film.frames[0]);
    // Halfway through frame 4 still shows frame 4; time 6/30 would be frame 6, and 6 mod 5 is 1.
    EXPECT_EQ(film.frameAt(4.5 / 30), &film.frames[4]);
    EXPECT_EQ(film.frameAt(6.0 / 30), &film.frames[1]) << "a film shorter than its showing loops";
}

TEST_F(FilmTest, AFileThatIsNotAFilmSaysWhereItIsWrong) {
    const nlohmann::json good = record(3).toJson();
    struct Case { const char* name; std::function<void(nlohmann::json&)> spoil; const char* where; };
    // Each case spoils one place in a good film and names the path the error must mention. A
    // two-number entry copies a run of draws from the frame before: 50 lies past that frame's six
    // draws, and frame 0 has no frame before it. One extra number leaves the points without a full
    // last pair.
    const Case cases[] = {
        {"no frames", [](nlohmann::json& j) { j.erase("frames"); }, "frames"},
        {"bad fps", [](nlohmann::json& j) { j["fps"] = 0; }, "fps"},
        {"odd points", [](nlohmann::json& j) { j["meshes"][0]["p"].push_back(1); }, "meshes[0].p"},
        {"index out of range", [](nlohmann::json& j) { j["meshes"][0]["i"][0] = 999; }, "meshes[0].i"},
        {"a run of nothing", [](nlohmann::json& j) { j["frames"][1]["d"][0] = {50, 3}; }, "frames[1].d[0]"},
        {"first frame copies", [](nlohmann::json& j) { j["frames"][0]["d"][0] = {0, 1}; }, "frames[0].d[0]"},
        {"not a draw", [](nlohmann::json& j) { j["frames"][1]["d"][0] = {1, 2, 3}; }, "frames[1].d[0]"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = good;
        c.spoil(j);
        Film f;
        std::string error;
        EXPECT_FALSE(Film::fromJson(j, f, &error)) << c.name;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace engine
