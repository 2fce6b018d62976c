// Interface objects authored in content files: fields by name, bindings to operations.
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

// Stands in for the game's controller: records which handler ran.
class UiProbe : public Component {
public:
    // Kept in call order, so comparing the whole vector checks order and count as well as which
    // handlers ran.
    std::vector<std::string> calls;
    void btGasDown() { calls.push_back("btGasDown"); }
    void btGasUp() { calls.push_back("btGasUp"); }
    void btPause() { calls.push_back("btPause"); }
    // Records the value as a whole percentage, cut off rather than rounded: 0.25 becomes
    // "setVolume 25".
    void setVolume(float v) { calls.push_back("setVolume " + std::to_string(int(v * 100))); }
};
// The operations listed here carry the same names as the "op" strings in the JSON below, which is
// how a binding there names a method of this class.
MOTOFLIP_TEST_COMPONENT(UiProbe, OPERATION(btGasDown), OPERATION(btGasUp), OPERATION(btPause), OPERATION(setVolume));

// Bindings point at the probe by its "id", gc, while the tests look it up by its "name",
// GameController. Renaming one does not change the other, but each has its own users to keep in
// step.
const char* kHud = R"({
  "name": "HUD",
  "components": [ { "type": "Canvas", "referenceSize": [1920, 1080], "scaleMode": "MatchWidthOrHeight", "match": 1 } ],
  "children": [
    { "id": "gc", "name": "GameController", "components": [ { "type": "UiProbe" } ] },
    { "name": "btGas",
      "components": [
        { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "anchoredPosition": [-40, 40], "sizeDelta": [220, 220] },
        { "type": "UiImage", "color": "#3A7BD5", "cornerRadius": 24, "gradient": true, "topColor": "#6FA8F5" },
        { "type": "UiButton", "action": "gas",
          "onDown": [ { "target": "gc", "op": "btGasDown" } ],
          "onUp": [ { "target": "gc", "op": "btGasUp" } ] } ],
      "children": [
        { "name": "label", "components": [
            { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "UiText", "text": "GAS", "fontSize": 40, "align": "Center", "bold": true } ] } ] },
    { "name": "btPause", "active": true,
      "components": [
        { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [30, -30] },
        { "type": "UiImage" },
        { "type": "UiButton", "interactable": false, "onClick": [ { "target": "gc", "op": "btPause" } ] } ] },
    { "name": "volume",
      "components": [
        { "type": "UiRect", "sizeDelta": [400, 40] },
        { "type": "UiSlider", "value": 0.5, "onValueChanged": [ { "target": "gc", "op": "setVolume" } ] } ] }
  ]
})";

class AuthoredUi : public uitest::UiFixture {};

}  // namespace

TEST_F(AuthoredUi, AuthoredHudDrivesTheControllerThroughItsBindings) {
    // The null parent makes the HUD a root with its own Canvas, apart from the fixture's canvas,
    // which is why the paths below start at "HUD/".
    Object* hud = world.content().instantiateJson(nlohmann::json::parse(kHud), "hud.json", nullptr);
    ASSERT_NE(hud, nullptr);
    auto* probe = world.find("HUD/GameController")->getComponent<UiProbe>();
    ASSERT_NE(probe, nullptr);

    // Touch, key and script all reach the same handlers.
    Vec2 onGas = ui.windowRectOf(*world.find("HUD/btGas"))->centre();
    down(1, onGas);
    up(1, onGas);
    frame();
    // The key reaches the button through its authored action, "gas", not through its object name.
    // Touch, key and script each add one down and up pair, giving the six calls expected below.
    key("Up", true);
    key("Up", false);
    frame();
    EXPECT_TRUE(ui.clickByName("HUD/btGas"));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"btGasDown", "btGasUp", "btGasDown", "btGasUp", "btGasDown", "btGasUp"}));

    // Authored not interactable: no click until the game turns it on.
    probe->calls.clear();
    // The refused click must leave calls empty: the exact comparison at the end of the test would
    // show an extra "btPause".
    EXPECT_FALSE(ui.clickByName("btPause"));
    world.find("HUD/btPause")->getComponent<UiButton>()->setInteractable(true);
    EXPECT_TRUE(ui.clickByName("btPause"));
    // The slider hands its new value to an operation that takes a number.
    world.find("HUD/volume")->getComponent<UiSlider>()->setValue(0.25f);
    // The slider was authored at 0.5, so setting 0.25 is a real change, and it reaches the probe
    // as 25.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"btPause", "setVolume 25"}));
}

TEST_F(AuthoredUi, BadInterfaceFieldsAreReportedWithTheFileAndField) {
    // The message is the text the log must contain: the name of the bad field in the first three
    // cases, the unresolved target id in the last.
    struct Case { const char* component; const char* message; };
    const Case cases[] = {
        {R"({ "type": "UiText", "align": "Middle" })", "align"},
        {R"({ "type": "Canvas", "scaleMode": "Fit" })", "scaleMode"},
        {R"({ "type": "UiRect", "anchorMin": [1] })", "anchorMin"},
        {R"({ "type": "UiButton", "onClick": [ { "target": "missing", "op": "btPause" } ] })", "missing"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's log lines from satisfying the checks of the
        // next.
        log::Capture capture;
        // The outer braces become a JSON object because each inner pair starts with a string. The
        // explicit array call keeps the single component wrapped in a list, the shape "components"
        // has in the HUD above.
        nlohmann::json tree = {{"name", "bad"}, {"components", nlohmann::json::array({nlohmann::json::parse(c.component)})}};
        world.content().instantiateJson(tree, "bad.json", canvasObject);
        EXPECT_TRUE(capture.contains("bad.json")) << c.component;
        EXPECT_TRUE(capture.contains(c.message)) << c.component;
    }
}
