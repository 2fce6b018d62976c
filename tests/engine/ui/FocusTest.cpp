// Keys and gamepads walk the buttons of the top-most shown focus scope; without a scope keys
// drive their actions as before.
#include "UiFixture.h"

#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiMask.h"

using namespace engine;
using uitest::Counts;

namespace {

class Focus : public uitest::UiFixture {
protected:
    Focus() {
        auto& a = ui.actions();
        a.set("ui_up", {"Up", "Pad:DPadUp"});
        a.set("ui_down", {"Down", "Pad:DPadDown"});
        a.set("ui_left", {"Left"});
        a.set("ui_right", {"Right"});
        a.set("ui_submit", {"Return", "Pad:A"});
        a.set("ui_cancel", {"Escape", "Pad:B"});
        // A menu of two rows of three: a1 a2 a3 over b1 b2 b3.
        menu = panel("Menu");
        scope = menu->addComponent<UiFocusScope>();
        const char* names[2][3] = {{"a1", "a2", "a3"}, {"b1", "b2", "b3"}};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                button(names[row][col], menu, {0.5f, 0.5f}, {-400.0f + 400 * col, 150.0f - 300 * row});
        scope->first = world.find("Canvas")->findDeep("a2");
    }
    void tap(const std::string& k) {
        key(k, true);
        key(k, false);
        frame();
    }
    std::string focusName() {
        UiButton* f = ui.focused();
        return f ? f->object().name : "<none>";
    }
    Object* menu = nullptr;
    UiFocusScope* scope = nullptr;
};

}  // namespace

TEST_F(Focus, ArrowsWalkTheGridFromTheFirstButtonAndStopAtItsEdges) {
    frame();
    EXPECT_FALSE(ui.focusVisible());
    struct Step { const char* key; const char* focus; };
    const Step steps[] = {
        {"Right", "a2"},  // the first press shows the focus on the scope's first button
        {"Right", "a3"}, {"Right", "a3"}, {"Down", "b3"}, {"Left", "b2"}, {"Left", "b1"},
        {"Left", "b1"}, {"Up", "a1"}, {"Pad:DPadDown", "b1"},
    };
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(focusName(), s.focus) << "after " << s.key;
    }
    EXPECT_TRUE(ui.focusVisible());
    int clicks = 0;
    for (auto& [name, c] : counts) clicks += c.down + c.click;
    EXPECT_EQ(clicks, 0) << "moving the focus presses nothing";
}

TEST_F(Focus, SubmitPressesTheFocusedButtonLikeAFinger) {
    frame();
    tap("Pad:A");  // before any arrow: the scope's first button
    EXPECT_EQ(counts["a2"], (Counts{1, 1, 1}));
    tap("Right");
    tap("Right");  // a3
    key("Return", true);
    frame();
    EXPECT_EQ(counts["a3"], (Counts{1, 0, 0}));
    key("Return", false);
    frame();
    EXPECT_EQ(counts["a3"], (Counts{1, 1, 1}));
    ui.clearFocus();
    tap("Return");
    EXPECT_EQ(counts["a2"].click, 2);
}

TEST_F(Focus, APopupTakesTheKeysAndGivesThemBackWithTheFocusWhereItWas) {
    Object* popup = panel("Popup");
    auto* popupScope = popup->addComponent<UiFocusScope>();
    UiButton* ok = button("ok", popup, {0.5f, 0.5f}, {-150, 0});
    UiButton* close = button("close", popup, {0.5f, 0.5f}, {150, 0});
    popupScope->cancel = &close->object();
    close->clicked = [popup, c = &counts["close"]] { ++c->click; popup->setActive(false); };
    popup->setActive(false);
    frame();
    tap("Right");
    tap("Down");  // b2
    popup->setActive(true);
    frame();
    tap("Left");  // placed on the popup's first button
    EXPECT_EQ(focusName(), "ok");
    tap("Right");
    EXPECT_EQ(focusName(), "close");
    tap("Down");  // nothing below in the popup: the menu behind is out of reach
    EXPECT_EQ(focusName(), "close");
    tap("Escape");
    EXPECT_EQ(counts["close"].click, 1);
    EXPECT_FALSE(popup->activeSelf());
    tap("Up");  // back in the menu, going on from b2
    EXPECT_EQ(focusName(), "a2");
    (void)ok;
}

TEST_F(Focus, HiddenDisabledAndMaskedOutButtonsAreSkipped) {
    Object* canvas = world.find("Canvas");
    canvas->findDeep("a3")->getComponent<UiButton>()->setInteractable(false);
    canvas->findDeep("b3")->setActive(false);
    // A strip that shows one of two pages: c2 lies outside its mask.
    Object* strip = element("Strip", menu, {0.5f, 0.5f}, {0, -400}, {600, 200});
    strip->addComponent<UiMask>();
    button("c1", strip, {0.5f, 0.5f}, {0, 0}, {180, 180});
    button("c2", strip, {0.5f, 0.5f}, {700, 0}, {180, 180});
    frame();
    tap("Right");  // a2
    tap("Right");
    EXPECT_EQ(focusName(), "a2") << "a3 is not interactable";
    tap("Down");
    tap("Right");
    EXPECT_EQ(focusName(), "b2") << "b3 is hidden";
    tap("Down");
    EXPECT_EQ(focusName(), "c1");
    tap("Right");
    EXPECT_EQ(focusName(), "c1") << "c2 is scrolled out of its mask";
}

TEST_F(Focus, WithoutAShownScopeTheKeysDriveTheirActions) {
    ui.actions().set("gas", {"Up"});
    ui.actions().set("ui_up", {"Up"});
    menu->setActive(false);
    button("gas", nullptr, {0.5f, 0}, {0, 200})->action = "gas";
    frame();
    tap("Up");
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 1}));
    EXPECT_EQ(ui.focused(), nullptr);
    // With the menu shown the same key walks it instead.
    menu->setActive(true);
    frame();
    tap("Up");
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 1}));
    EXPECT_EQ(focusName(), "a2");
}

TEST_F(Focus, APointerHidesTheRingAndKeysGoOnFromWhatItTouched) {
    frame();
    tap("Right");
    EXPECT_TRUE(ui.focusVisible());
    Object* b1 = world.find("Canvas")->findDeep("b1");
    down(0, centreOf(b1));
    up(0, centreOf(b1));
    frame();
    EXPECT_EQ(counts["b1"].click, 1);
    EXPECT_FALSE(ui.focusVisible());
    tap("Right");
    EXPECT_EQ(focusName(), "b2");
}
