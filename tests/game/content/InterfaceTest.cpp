// The gameplay interface: every button reaches a GameController handler by name, the driving
// controls answer their keys, and the layout holds on a 16:9, a 19.5:9 and a 4:3 screen.
#include <gtest/gtest.h>

#include <functional>

#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace game::test {
namespace {

// Visits an object before its children, depth first, and does not ask whether it is active, so the
// buttons of closed panels are found too.
void walk(engine::Object& o, const std::function<void(engine::Object&)>& f) {
    f(o);
    for (engine::Object* c : o.children()) walk(*c, f);
}

class Interface : public ::testing::Test {
protected:
    // Only the scene is built and no frame is stepped, so the tests see the interface as the scene
    // file lays it out. A fatal failure here makes GoogleTest skip the test body, so the tests can
    // use canvas without checking it.
    void SetUp() override {
        engine::AudioModule::useSilent();
        ASSERT_TRUE(world.content().loadScene("Scenes/Gameplay"));
        canvas = world.find("Canvas");
        ASSERT_TRUE(canvas);
    }
    std::vector<engine::UiButton*> buttons() {
        std::vector<engine::UiButton*> out;
        walk(*canvas, [&](engine::Object& o) {
            if (auto* b = o.getComponent<engine::UiButton>()) out.push_back(b);
        });
        return out;
    }
    engine::Object* named(const std::string& name) { return canvas->findDeep(name); }
    engine::World world;
    engine::Object* canvas = nullptr;
};

TEST_F(Interface, EveryButtonCallsAnExistingHandler) {
    const auto all = buttons();
    ASSERT_GT(all.size(), 20u);
    for (engine::UiButton* b : all) {
        const std::string& name = b->object().name;
        // A button may use any of the three lists: the driving controls, for instance, have no
        // click binding, only press and release.
        const size_t count = b->onClick.size() + b->onDown.size() + b->onUp.size();
        EXPECT_GT(count, 0u) << name << " does nothing";
        for (const auto* list : {&b->onClick, &b->onDown, &b->onUp})
            for (const engine::Binding& binding : *list) {
                // A binding is an object plus an operation name in text, so the compiler cannot
                // catch a misspelling. The target's components are searched for one whose
                // registered type has that operation.
                ASSERT_TRUE(binding.target) << name << ": binding without a target";
                bool found = false;
                // A component may have no type information; it is passed over.
                for (const auto& c : binding.target->components())
                    if (const engine::TypeInfo* t = c->typeInfo(); t && t->operation(binding.operation)) found = true;
                EXPECT_TRUE(found) << name << ": no operation '" << binding.operation << "' on "
                                   << binding.target->name;
            }
    }
}

TEST_F(Interface, DrivingControlsArePressAndReleaseWithTheirKeys) {
    struct Control { const char* button; const char* action; const char* down; const char* up; };
    for (const Control& c : {Control{"btGas", "gas", "btGasDown", "btGasUp"},
                             Control{"btBrake", "brake", "btBrakeDown", "btBrakeUp"},
                             Control{"btLeanBack", "ccw", "btTurnBackClockwiseDown", "btTurnBackClockwiseUp"},
                             Control{"btLeanForward", "cw", "btRotateClockwiseDown", "btRotateClockwiseUp"}}) {
        engine::Object* o = named(c.button);
        ASSERT_TRUE(o) << c.button;
        auto* b = o->getComponent<engine::UiButton>();
        ASSERT_TRUE(b);
        // FlipTest passes "gas" and "ccw" to pressByName, so a renamed action has to be changed
        // there as well.
        EXPECT_EQ(b->action, c.action);
        // The sizes are asserted, not just expected, because the lines below index the first
        // element.
        ASSERT_EQ(b->onDown.size(), 1u) << c.button;
        ASSERT_EQ(b->onUp.size(), 1u) << c.button;
        EXPECT_EQ(b->onDown[0].operation, c.down);
        EXPECT_EQ(b->onUp[0].operation, c.up);
        EXPECT_TRUE(b->onClick.empty()) << c.button << ": a held control acts on press and release only";
    }
    EXPECT_EQ(named("btPause")->getComponent<engine::UiButton>()->action, "pause");
}

// FramingTest.cpp has a struct of the same name. The unnamed namespaces keep the two types apart
// when the tests are linked into one program.
struct Screen {
    const char* name;
    float width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

// Interface is already a GoogleTest fixture, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base and make its members ambiguous.
class InterfaceLayout : public Interface, public ::testing::WithParamInterface<Screen> {
protected:
    // The shown buttons' window rectangles.
    std::vector<std::pair<std::string, engine::UiBox>> shownButtons() {
        std::vector<std::pair<std::string, engine::UiBox>> out;
        auto& ui = world.module<engine::UiModule>();
        // buttons() also returns those in closed panels. windowRectOf gives no box for a button
        // that is not shown, and that is what filters them out.
        for (engine::UiButton* b : buttons())
            if (auto box = ui.windowRectOf(b->object())) out.emplace_back(b->object().name, *box);
        return out;
    }
    // Checks that each shown button is inside the screen, large enough and clear of the others.
    // minSide is a fraction of the screen's height, whatever its width: 0.1 asks for 108 pixels at
    // 1080 and 76.8 at 768.
    void expectTidy(const char* what, float minSide) {
        const Screen s = GetParam();
        const auto shown = shownButtons();
        // Without a button the loops would check nothing and pass. The assert returns from this
        // helper only; the calling test goes on.
        ASSERT_FALSE(shown.empty()) << what;
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, box] = shown[i];
            EXPECT_GE(box.min.x, 0) << what << " " << name << " leaves the screen on " << s.name;
            EXPECT_GE(box.min.y, 0) << what << " " << name << " leaves the screen on " << s.name;
            EXPECT_LE(box.max.x, s.width) << what << " " << name << " leaves the screen on " << s.name;
            EXPECT_LE(box.max.y, s.height) << what << " " << name << " leaves the screen on " << s.name;
            // The shorter side has to reach the minimum, so a long flat button does not pass on
            // its width.
            EXPECT_GE(std::min(box.width(), box.height()), minSide * s.height)
                << what << " " << name << " is too small for a thumb on " << s.name;
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::UiBox overlap = box.intersect(shown[j].second);
                // Two boxes are apart as soon as they are separated along one axis, so one side of
                // the overlap at or below zero is enough. Boxes that share just an edge give 0 and
                // pass.
                EXPECT_TRUE(overlap.width() <= 0 || overlap.height() <= 0)
                    << what << ": " << name << " overlaps " << shown[j].first << " on " << s.name;
            }
        }
    }
};

TEST_P(InterfaceLayout, RideControlsAndTopBar) {
    // The size has to be set before a rectangle is read, because the boxes are in pixels of this
    // window.
    world.module<engine::UiModule>().setWindowSize(GetParam().width, GetParam().height);
    expectTidy("ride", 0.1f);
    auto& ui = world.module<engine::UiModule>();
    const Screen s = GetParam();
    // Thumb-sized controls in the bottom corners: leans left, brake and gas right.
    for (const char* name : {"btLeanBack", "btLeanForward", "btBrake", "btGas"}) {
        auto box = ui.windowRectOf(*named(name));
        ASSERT_TRUE(box) << name;
        // Stricter than the general minimum above: 194.4 pixels at a height of 1080 instead of
        // 108.
        EXPECT_GE(box->height(), 0.18f * s.height) << name;
        EXPECT_GT(box->min.y, 0.6f * s.height) << name << " sits at the bottom";
    }
    // On a screen 1920 wide, btLeanForward has to end before x 960 and btBrake has to begin after
    // it.
    EXPECT_LT(ui.windowRectOf(*named("btLeanForward"))->max.x, 0.5f * s.width);
    EXPECT_GT(ui.windowRectOf(*named("btBrake"))->min.x, 0.5f * s.width);
    for (const char* name : {"btPause", "btRestart", "textTimeNB", "textLevelNB"}) {
        auto box = ui.windowRectOf(*named(name));
        ASSERT_TRUE(box) << name;
        EXPECT_LT(box->max.y, 0.2f * s.height) << name << " sits at the top";
    }
}

TEST_P(InterfaceLayout, EachPanelFitsAndKeepsItsButtonsApart) {
    world.module<engine::UiModule>().setWindowSize(GetParam().width, GetParam().height);
    // Both groups are hidden so that expectTidy sees the panel's buttons; those left showing
    // behind it would be reported as overlaps. The world is built anew for each test, so they need
    // not be shown again.
    named("ListBtControll")->setActive(false);
    named("listViewNoBanner")->setActive(false);
    for (const char* panel : {"PanelPause", "PanelRevive", "PanelFinished", "popupEarnCoin"}) {
        engine::Object* p = named(panel);
        ASSERT_TRUE(p) << panel;
        p->setActive(true);
        expectTidy(panel, 0.08f);
        // Closed before the next one opens, or the buttons of two panels would be compared with
        // each other.
        p->setActive(false);
    }
}

// The level label and the clock stay in view over every panel; the new-best badge sits inside
// its box with room around it.
TEST_P(InterfaceLayout, PanelsLeaveTheTopBarInView) {
    const Screen s = GetParam();
    auto& ui = world.module<engine::UiModule>();
    ui.setWindowSize(s.width, s.height);
    // Only the driving controls are hidden here. The top bar must stay, since its clock and label
    // are what the panels are measured against.
    named("ListBtControll")->setActive(false);
    const auto clock = ui.windowRectOf(*named("imgTimerNB"));
    const auto label = ui.windowRectOf(*named("LevelLabel"));
    ASSERT_TRUE(clock && label);
    for (const char* panel : {"PanelPause", "PanelRevive", "PanelFinished", "popupEarnCoin"}) {
        engine::Object* p = named(panel);
        p->setActive(true);
        // Searched from the panel, not with named(): each of these panels has a "Card" of its own,
        // and a search of the whole canvas could return another panel's.
        auto card = ui.windowRectOf(*p->findDeep("Card"));
        ASSERT_TRUE(card) << panel;
        for (const auto& [what, box] : {std::pair{"the clock", *clock}, std::pair{"the level label", *label}}) {
            const engine::UiBox overlap = card->intersect(box);
            EXPECT_TRUE(overlap.width() <= 0 || overlap.height() <= 0) << panel << " covers " << what << " on " << s.name;
        }
        p->setActive(false);
    }
    named("PanelFinished")->setActive(true);
    // The badge is switched on separately, as opening the panel does not by itself promise that it
    // shows.
    named("newBest")->setActive(true);
    const auto badge = ui.windowRectOf(*named("newBest"));
    const auto times = ui.windowRectOf(*named("Times"));
    ASSERT_TRUE(badge && times);
    // One hundredth of the height: 10.8 pixels at 1080, 7.68 at 768. A badge that sticks out of
    // the box makes one of the four differences negative and fails as well.
    const float room = 0.01f * s.height;
    EXPECT_GE(badge->min.x - times->min.x, room);
    EXPECT_GE(times->max.x - badge->max.x, room) << "the badge touches its box on " << s.name;
    EXPECT_GE(badge->min.y - times->min.y, room);
    EXPECT_GE(times->max.y - badge->max.y, room);
}

// Three screens times three parameterised tests make nine runs; the plain Interface tests run
// once. The names avoid the colon and the dot, which GoogleTest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(Phones, InterfaceLayout,
                         ::testing::Values(Screen{"16x9", 1920, 1080}, Screen{"19_5x9", 2340, 1080},
                                           Screen{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interface, ErrorPopupRestsOutOfViewAndSlidesToTheMiddle) {
    auto& ui = world.module<engine::UiModule>();
    ui.setWindowSize(1920, 1080);
    engine::Object* popup = named("popupError");
    engine::Object* rest = named("positionT");
    ASSERT_TRUE(popup && rest);
    auto* popupRect = popup->getComponent<engine::UiRect>();
    auto* restRect = rest->getComponent<engine::UiRect>();
    // Compared exactly, as both values come straight from the scene and no arithmetic lies between
    // them.
    EXPECT_EQ(popupRect->anchoredPosition.y, restRect->anchoredPosition.y) << "it starts where it rests";
    auto box = ui.windowRectOf(*popup);
    ASSERT_TRUE(box);
    // Window y grows downwards, so a lower edge at or above 0 puts the whole box outside the view.
    EXPECT_LE(box->max.y, 0) << "resting above the top of the view";
    popupRect->anchoredPosition.y = 0;
    // One pixel more in height makes this a different size from the one set above; the expected
    // middle is therefore 1081 / 2 = 540.5.
    ui.setWindowSize(1920, 1081);  // the layout is rebuilt
    box = ui.windowRectOf(*popup);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->centre().y, 1081 / 2.0f, 2.0f) << "anchored y 0 is the middle of the view";
}

TEST(FlipText, IsAnImageWithTwoTexts) {
    engine::AudioModule::useSilent();
    engine::World world;
    engine::Object* flip = world.content().instantiate("UI/FlipText", std::nullopt, std::nullopt, nullptr);
    ASSERT_TRUE(flip);
    EXPECT_TRUE(flip->getComponent<engine::UiRect>());
    // Asserted before the loop indexes the first two children. More children may follow, but the
    // two texts have to come first.
    ASSERT_GE(flip->children().size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(flip->children()[i]->getComponent<engine::UiText>());
}

}  // namespace
}  // namespace game::test
