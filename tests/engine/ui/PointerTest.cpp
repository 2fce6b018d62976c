// Pointer routing: each finger holds its own button, sliding off lets go, clicks need the
// release on the same button, hidden and not-interactable controls take nothing.
#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSlider.h"

using namespace engine;
using uitest::Counts;

namespace {

class Pointers : public uitest::UiFixture {
protected:
    Pointers() {
        controls = panel("Controls");
        gas = button("gas", controls, {1, 0}, {-40, 40});
        brake = button("brake", controls, {0, 0}, {40, 40});
    }
    Object* controls = nullptr;
    UiButton* gas = nullptr;
    UiButton* brake = nullptr;
};

}  // namespace

TEST_F(Pointers, TwoFingersHoldTwoButtonsAndOneSlidesOff) {
    Vec2 onGas = centreOf(&gas->object()), onBrake = centreOf(&brake->object());
    down(1, onGas);
    down(2, onBrake);
    frame();
    EXPECT_TRUE(gas->isHeld());
    EXPECT_TRUE(brake->isHeld());
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 0}));
    EXPECT_EQ(counts["brake"], (Counts{1, 0, 0}));

    // Finger 1 moves within the button: still held. Then off it: let go, no click.
    move(1, onGas + Vec2{60, 60});
    frame();
    EXPECT_TRUE(gas->isHeld());
    move(1, onGas + Vec2{0, -300});
    frame();
    EXPECT_FALSE(gas->isHeld());
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));
    EXPECT_TRUE(brake->isHeld());
    EXPECT_EQ(counts["brake"], (Counts{1, 0, 0}));

    // Back over it: a finger that slid off does not press again; lifting there does nothing.
    move(1, onGas);
    up(1, onGas);
    up(2, onBrake);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));
    EXPECT_EQ(counts["brake"], (Counts{1, 1, 1}));
}

TEST_F(Pointers, AClickNeedsTheReleaseOnTheSameButton) {
    Vec2 onGas = centreOf(&gas->object()), onBrake = centreOf(&brake->object());
    // Pressed on gas, dragged to brake and released there: brake sees nothing.
    down(0, onGas);
    move(0, onBrake);
    up(0, onBrake);
    // A lift reported without the move still lands off the button: no click.
    down(3, onGas);
    up(3, onBrake);
    // And a plain tap clicks once.
    down(4, onBrake);
    up(4, onBrake);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{2, 2, 0}));
    EXPECT_EQ(counts["brake"], (Counts{1, 1, 1}));
    // Two fingers on one button: one down and one up for the pair, a click for each lift over it.
    down(1, onBrake);
    down(2, onBrake + Vec2{10, 0});
    up(1, onBrake);
    frame();
    EXPECT_TRUE(brake->isHeld());
    up(2, onBrake);
    frame();
    EXPECT_EQ(counts["brake"], (Counts{2, 2, 3}));
}

TEST_F(Pointers, NotInteractableButtonsIgnorePressesAndLetGoWhenSwitchedOff) {
    Vec2 onGas = centreOf(&gas->object());
    gas->setInteractable(false);
    down(1, onGas);
    up(1, onGas);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{}));

    gas->setInteractable(true);
    down(1, onGas);
    frame();
    gas->setInteractable(false);  // while held: the holder lets go, and its lift is no click
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));
    up(1, onGas);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));
}

TEST_F(Pointers, InactivePanelsNeitherTakePointersNorDraw) {
    Vec2 onGas = centreOf(&gas->object());
    // A pause panel with a button right over gas, hidden.
    Object* pausePanel = panel("PanelPause");
    UiButton* resume = button("resume", pausePanel, {1, 0}, {-40, 40});
    resume->object().getComponent<UiImage>()->color = Color{0.1f, 0.9f, 0.1f, 1};
    pausePanel->setActive(false);

    down(1, onGas);
    up(1, onGas);
    frame();
    EXPECT_EQ(counts["gas"].click, 1);
    EXPECT_EQ(counts["resume"], (Counts{}));
    DrawList list;
    ui.drawUi(list, 1920, 1080);
    for (const DrawVertex& v : list.drawnVertices()) EXPECT_NE(v.color, (Color{0.1f, 0.9f, 0.1f, 1}));

    // Shown, it takes the touch (and draws after the controls, on top).
    pausePanel->setActive(true);
    down(1, onGas);
    up(1, onGas);
    frame();
    EXPECT_EQ(counts["gas"].click, 1);
    EXPECT_EQ(counts["resume"].click, 1);
    list.clear();
    ui.drawUi(list, 1920, 1080);
    ASSERT_FALSE(list.drawnVertices().empty());
    EXPECT_EQ(list.drawnVertices().back().color, (Color{0.1f, 0.9f, 0.1f, 1}));

    // Hiding the driving controls while a finger holds gas lets it go at once (a control never
    // stays held); the later lift does nothing.
    pausePanel->setActive(false);
    down(2, onGas);
    frame();
    controls->setActive(false);
    EXPECT_EQ(counts["gas"], (Counts{2, 2, 1}));
    up(2, onGas);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{2, 2, 1}));
}

TEST_F(Pointers, HeldButtonDrawsPressedAndDimmedWhenNotInteractable) {
    UiImage* image = gas->object().getComponent<UiImage>();
    image->color = Color{1, 1, 1, 1};
    auto drawnBox = [&] {
        DrawList list;
        ui.drawUi(list, 1920, 1080);
        UiBox b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        Color c{};
        for (const DrawVertex& v : list.drawnVertices())
            if (v.position.x > 1500) {  // gas is bottom-right, brake bottom-left
                b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y)};
                b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y)};
                c = v.color;
            }
        return std::pair{b, c};
    };
    auto [idle, idleColour] = drawnBox();
    EXPECT_NEAR(idle.width(), 200, 0.01f);
    EXPECT_EQ(idleColour, (Color{1, 1, 1, 1}));
    down(1, idle.centre());
    frame();
    auto [held, heldColour] = drawnBox();
    EXPECT_NEAR(held.width(), 200 * gas->pressedScale, 0.01f);
    EXPECT_NEAR(held.centre().x, idle.centre().x, 0.01f);
    EXPECT_EQ(heldColour, gas->pressedTint);
    // Hit testing keeps the full rect while held: a finger near the edge stays on.
    move(1, idle.min + Vec2{2, 2});
    frame();
    EXPECT_TRUE(gas->isHeld());
    up(1, idle.min + Vec2{2, 2});
    gas->setInteractable(false);
    frame();
    EXPECT_EQ(drawnBox().second, gas->disabledTint);
}

TEST_F(Pointers, SliderFollowsTheDragAndReportsItsValue) {
    Object* o = element("volume", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* slider = o->addComponent<UiSlider>();
    Object* fill = element("fill", o, {0, 0}, {0, 0}, {0, 0});
    fill->addComponent<UiImage>();
    slider->fill = fill;
    std::vector<float> seen;
    slider->valueChanged = [&](float v) { seen.push_back(v); };
    // The slider spans x 760..1160 in the window.
    down(1, {860, 540});
    move(1, {1060, 600});  // off the slider vertically: the drag goes on
    move(1, {2000, 540});  // past the end: clamped
    up(1, {2000, 540});
    move(1, {760, 540});  // after the lift: nothing
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-5f);
    EXPECT_NEAR(seen[1], 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(seen[2], 1);
    // The fill spans to the value.
    slider->setValue(0.5f);
    auto fillRect = ui.windowRectOf(*fill);
    ASSERT_TRUE(fillRect);
    EXPECT_NEAR(fillRect->min.x, 760, 0.01f);
    EXPECT_NEAR(fillRect->max.x, 960, 0.01f);
    slider->setValue(9);  // clamped into the range, quietly
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
}

TEST_F(Pointers, ATapThatSwapsPanelsDoesNotReachTheNewPanel) {
    // Pause and resume sit at the same place; pausing hides the one and shows the other, as the
    // game's pause does. One tap (or one press of Escape) must pause and nothing more.
    Object* pausePanel = panel("PanelPause");
    UiButton* resume = button("resume", pausePanel, {0, 1}, {40, -40}, {120, 120});
    resume->action = "pause";
    pausePanel->setActive(false);
    UiButton* pause = button("pause", nullptr, {0, 1}, {40, -40}, {120, 120});
    pause->action = "pause";
    Ref<Object> pauseObject(&pause->object()), panelRef(pausePanel);
    pause->clicked = [this, pauseObject, panelRef] {
        ++counts["pause"].click;
        pauseObject->setActive(false);
        panelRef->setActive(true);
    };
    resume->clicked = [this, pauseObject, panelRef] {
        ++counts["resume"].click;
        panelRef->setActive(false);
        pauseObject->setActive(true);
    };
    Vec2 at = centreOf(&pause->object());
    down(1, at);
    up(1, at);
    frame();
    EXPECT_EQ(counts["pause"].click, 1);
    EXPECT_EQ(counts["resume"], (Counts{}));
    key("Escape", true);
    key("Escape", false);
    frame();
    EXPECT_EQ(counts["resume"], (Counts{1, 1, 1}));
    EXPECT_EQ(counts["pause"].click, 1);
    EXPECT_TRUE(pause->object().activeInHierarchy());
}
