// Keys and gamepad inputs press named actions; an action drives the button bound to it through
// the same handlers as a touch, or plain handlers bound by the game.
#include "UiFixture.h"
#include "engine/ui/UiFocusScope.h"

using namespace engine;
using uitest::Counts;

namespace {

class Actions : public uitest::UiFixture {
protected:
    Actions() {
        controls = panel("ListBtControll");
        float x = -600;
        for (const char* name : {"brake", "ccw", "cw", "gas"}) {
            button(name, controls, {0.5f, 0}, {x, 200})->action = name;
            x += 400;
        }
        button("pause", nullptr, {0, 1}, {40, -40}, {120, 120})->action = "pause";
        pausePanel = panel("PanelPause");
        button("btResume", pausePanel, {0.5f, 0.5f}, {0, 0})->action = "confirm";
        pausePanel->setActive(false);
    }
    Object* controls = nullptr;
    Object* pausePanel = nullptr;
};

}  // namespace

TEST_F(Actions, KeysDriveTheButtonsOfTheirActions) {
    struct Case { const char* key; const char* button; };
    const Case cases[] = {
        {"Up", "gas"}, {"W", "gas"}, {"Pad:RightTrigger", "gas"}, {"Pad:A", "gas"},
        {"Down", "brake"}, {"S", "brake"}, {"Pad:LeftTrigger", "brake"}, {"Pad:B", "brake"},
        {"Left", "ccw"}, {"A", "ccw"}, {"Pad:DPadLeft", "ccw"}, {"Pad:LeftX-", "ccw"},
        {"Right", "cw"}, {"D", "cw"}, {"Pad:DPadRight", "cw"}, {"Pad:LeftX+", "cw"},
        {"Escape", "pause"}, {"P", "pause"}, {"Pad:Start", "pause"},
    };
    for (const Case& c : cases) {
        for (auto& entry : counts) entry.second = {};
        key(c.key, true);
        frame();
        EXPECT_EQ(counts[c.button], (Counts{1, 0, 0})) << c.key;
        key(c.key, false);
        frame();
        EXPECT_EQ(counts[c.button], (Counts{1, 1, 1})) << c.key;
        int others = 0;
        for (auto& [name, n] : counts)
            if (name != c.button) others += n.down + n.up + n.click;
        EXPECT_EQ(others, 0) << c.key;
    }
    // Confirm keys reach the panel's confirm button once it is shown; Pad:A then confirms
    // instead of driving.
    controls->setActive(false);
    pausePanel->setActive(true);
    for (const char* k : {"Return", "Space", "Pad:A"}) {
        key(k, true);
        key(k, false);
    }
    frame();
    EXPECT_EQ(counts["btResume"], (Counts{3, 3, 3}));
    EXPECT_EQ(counts["gas"], (Counts{}));
}

TEST_F(Actions, RepeatsAndSecondKeysDoNotPressAgain) {
    key("Up", true);
    key("Up", true, true);  // auto-repeat
    key("Up", true);        // a duplicate without the flag
    key("W", true);         // a second key of the same action
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 0}));
    key("Up", false);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 1}));  // W still holds it
    key("W", false);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 2}));
}

TEST_F(Actions, KeyAndTouchShareTheButtonAndHidingItLetsTheKeyGo) {
    UiButton* gas = world.find("Canvas/ListBtControll/gas")->getComponent<UiButton>();
    Vec2 onGas = centreOf(&gas->object());
    down(1, onGas);
    key("W", true);
    up(1, onGas);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 1}));  // the key still holds it
    key("W", false);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 2}));

    // Held by a key when its group is hidden (the rider died): onUp at once, no click later.
    key("Right", true);
    frame();
    controls->setActive(false);
    EXPECT_EQ(counts["cw"], (Counts{1, 1, 0}));
    key("Right", false);
    frame();
    EXPECT_EQ(counts["cw"], (Counts{1, 1, 0}));
    // A key whose action has no shown control does nothing, also when the control comes back
    // before the key lets go.
    key("Left", true);
    frame();
    controls->setActive(true);
    key("Left", false);
    frame();
    EXPECT_EQ(counts["ccw"], (Counts{}));
}

TEST_F(Actions, HandlersBoundToActionsPairDownWithUpAndEndWithTheirOwner) {
    ActionMap& map = ui.actions();
    map.set("shop", {"Pad:Y", "O"});
    std::vector<std::string> calls;
    Object* owner = world.createObject("owner");
    ui.bindAction("shop", [&] { calls.push_back("down"); }, [&] { calls.push_back("up"); }, owner);
    key("Pad:Y", true);
    key("O", true);
    key("Pad:Y", false);
    key("O", false);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    world.destroy(owner);
    frame();
    key("O", true);
    key("O", false);
    frame();
    EXPECT_EQ(calls.size(), 2u);
    uint64_t id = ui.bindAction("shop", [&] { calls.push_back("again"); });
    ui.unbindAction(id);
    key("O", true);
    frame();
    EXPECT_EQ(calls.size(), 2u);

    // The table can come from content; a malformed one is refused whole.
    log::Capture capture;
    EXPECT_FALSE(map.loadJson(nlohmann::json::parse(R"({"gas": ["Up", 3]})"), "input.json"));
    EXPECT_TRUE(capture.contains("input.json"));
    EXPECT_TRUE(map.has("shop"));
    EXPECT_TRUE(map.loadJson(nlohmann::json::parse(R"({"gas": ["K"]})"), "input.json"));
    EXPECT_EQ(map.actionsFor("K"), (std::vector<std::string>{"gas"}));
    EXPECT_TRUE(map.actionsFor("Up").empty());
}

TEST_F(Actions, ScriptedInputByActionNameOrPath) {
    EXPECT_TRUE(ui.pressByName("gas"));
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 0}));
    EXPECT_TRUE(ui.releaseByName("gas"));
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 1}));
    EXPECT_TRUE(ui.clickByName("Canvas/ListBtControll/brake"));  // from a root
    EXPECT_TRUE(ui.clickByName("ListBtControll/brake"));         // from a canvas
    EXPECT_TRUE(ui.clickByName("cw"));
    EXPECT_EQ(counts["brake"], (Counts{2, 2, 2}));
    EXPECT_EQ(counts["cw"], (Counts{1, 1, 1}));

    struct Failure { const char* name; const char* message; };
    pausePanel->setActive(false);
    world.find("Canvas/pause")->getComponent<UiButton>()->setInteractable(false);
    const Failure failures[] = {
        {"nothing", "expected an action or an interface object"},
        {"btResume", "not shown"},       // found by name below the canvas, but hidden
        {"Canvas/pause", "not interactable"},
        {"confirm", "no shown control"},  // the action's only button is hidden
        {"Canvas/ListBtControll", "no UiButton"},
    };
    for (const Failure& f : failures) {
        log::Capture capture;
        EXPECT_FALSE(ui.pressByName(f.name)) << f.name;
        EXPECT_TRUE(capture.contains(f.message)) << f.name;
    }
    pausePanel->setActive(true);
    EXPECT_TRUE(ui.clickByName("btResume"));
    EXPECT_EQ(counts["btResume"], (Counts{1, 1, 1}));
    EXPECT_EQ(counts["pause"], (Counts{}));

    // A scripted hold on a control that gets hidden lets go; its release is then a quiet no-op.
    EXPECT_TRUE(ui.pressByName("ccw"));
    controls->setActive(false);
    EXPECT_EQ(counts["ccw"], (Counts{1, 1, 0}));
    EXPECT_TRUE(ui.releaseByName("ccw"));
    EXPECT_EQ(counts["ccw"], (Counts{1, 1, 0}));
}

// A menu reuses names (level "1", skin "1"): a bare name finds the shown one first.
TEST_F(Actions, ABareScriptedNamePrefersTheShownObject) {
    Object* hiddenPanel = panel("HiddenPage");
    int hiddenClicks = 0, shownClicks = 0;
    button("dup", hiddenPanel, {0.5f, 0.5f}, {0, 0})->clicked = [&hiddenClicks] { ++hiddenClicks; };
    hiddenPanel->setActive(false);
    Object* shownPanel = panel("ShownPage");
    button("dup", shownPanel, {0.5f, 0.5f}, {0, 0})->clicked = [&shownClicks] { ++shownClicks; };
    EXPECT_TRUE(ui.clickByName("dup"));
    EXPECT_EQ(shownClicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
    shownPanel->setActive(false);
    log::Capture capture;
    EXPECT_FALSE(ui.clickByName("dup")) << "only hidden ones are left";
    EXPECT_TRUE(capture.contains("not shown"));
}

// Alt-tab or a phone call while gas is held: the key-up and finger-up never arrive, so the
// window's focus loss lets every held control go (no click) and a later key-up is harmless.
TEST_F(Actions, LosingFocusLetsHeldControlsGo) {
    key("Up", true);
    down(7, centreOf(controls->find("cw")));
    frame();
    ASSERT_EQ(counts["gas"], (Counts{1, 0, 0}));
    ASSERT_EQ(counts["cw"], (Counts{1, 0, 0}));
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    ui.feed(lost);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));
    EXPECT_EQ(counts["cw"], (Counts{1, 1, 0}));
    key("Up", false);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{1, 1, 0}));

    // A scripted hold (a replay's) is no finger: it stays through a focus loss.
    EXPECT_TRUE(ui.pressByName("brake"));
    ui.feed(lost);
    frame();
    EXPECT_EQ(counts["brake"], (Counts{1, 0, 0}));
}

// A playback the player watches: while a canvas is modal, touches and keys reach only it, and
// the playback's own scripted input still reaches the controls below.
TEST_F(Actions, AModalCanvasTakesThePlayersInputAndLeavesScriptsAlone) {
    Object* overlayObject = world.createObject("Overlay");
    auto* overlay = overlayObject->addComponent<Canvas>();
    overlay->sortingOrder = 10;
    engine::Object* stop = element("stop", overlayObject, {0.5f, 1}, {0, -100}, {200, 100});
    stop->addComponent<engine::UiImage>();
    auto* stopButton = stop->addComponent<UiButton>();
    stopButton->action = "pause";
    int stops = 0;
    stopButton->clicked = [&] { ++stops; };
    int handler = 0;
    ui.bindAction("brake", [&] { ++handler; });
    // A popup of the canvas below walks the keys while shown; not under the modal canvas.
    ui.actions().set("ui_submit", {"Return"});
    Object* popup = panel("popup");
    popup->addComponent<UiFocusScope>();
    button("popupOk", popup, {0.5f, 0.5f}, {0, 300});
    ui.setModal(overlay);

    key("Up", true);
    down(1, centreOf(controls->find("cw")));
    key("Down", true);
    frame();
    EXPECT_EQ(counts["gas"], (Counts{}));
    EXPECT_EQ(counts["cw"], (Counts{}));
    EXPECT_EQ(handler, 0) << "a bound handler belongs to no canvas: the modal one keeps it away";
    key("Escape", true);
    key("Escape", false);
    frame();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(counts["pause"], (Counts{}));
    key("Return", true);
    key("Return", false);
    frame();
    EXPECT_EQ(counts["popupOk"], (Counts{}));

    EXPECT_TRUE(ui.pressByName("gas"));
    EXPECT_EQ(counts["gas"], (Counts{1, 0, 0}));
    EXPECT_TRUE(ui.releaseByName("gas"));

    ui.setModal(nullptr);
    key("Down", false);
    key("Down", true);
    frame();
    EXPECT_EQ(counts["brake"], (Counts{1, 0, 0}));
}
