// The shipped start scene as content: every button calls an existing handler and carries its
// name, is big enough for a thumb, lies on screen without covering another at 16:9, 19.5:9 and
// 4:3, and can be reached with the arrow keys in every panel.
#include "MenuFixture.h"

#include <functional>
#include <map>
#include <set>

#include "engine/core/Registry.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiLayout.h"
#include "game/menus/SetUnlock.h"

namespace game::test {
namespace {

// Depth first, parent before children. The callback gets the root itself as well, so a component
// on the canvas object is visited too.
void walk(engine::Object& o, const std::function<void(engine::Object&)>& f) {
    f(o);
    for (engine::Object* c : o.children()) walk(*c, f);
}

// The panels, with the button that opens each from the title screen (or from the panel before).
struct Panel {
    const char* name;
    // Clicked in order by open(), starting from the title screen. An empty list means the title
    // itself. PopupRate needs two clicks because its button sits in panelSetting.
    std::vector<const char*> clicks;
};
const Panel kPanels[] = {
    {"Title", {}},
    {"popupLevel", {"btStart"}},
    {"panelShop", {"BtOnShop"}},
    {"popupSpin", {"OpenPopupSpin"}},
    {"panelSetting", {"Setting"}},
    {"PopupRate", {"Setting", "OnRate"}},
    {"popupOpenEarnCoin", {"btOpenPopupEarnCoin"}},
};

// Opens one panel the way a player would and collects the buttons that panel offers, so the layout
// test and the arrow key test judge the same set.
class StartScene : public MenuTest {
protected:
    // A failed ASSERT_TRUE returns from open() only. The calling test then goes on with whatever
    // panel is on top, and the button name in the message tells which click broke the path.
    void open(const Panel& p) {
        // Session 2, because on session 1 btStart starts a level at once instead of opening
        // popupLevel.
        Data::session(2);
        Data::levelUnlock(3);
        launchToMenu();
        for (const char* b : p.clicks) ASSERT_TRUE(click(b)) << b;
    }
    engine::Object& canvas() { return start().canvasMainStart->object(); }
    // The shown buttons of the top-most scope, with their window rects.
    std::map<engine::UiButton*, engine::UiBox> shownButtons() {
        const engine::UiLayout& layout = ui().layout();
        int scope = -1;
        // Searches from the last node back and stops at the first scope found, so the last scope
        // in the list counts as the top-most one. Without any scope the index stays -1, no button
        // counts as inside, and the result is empty.
        for (int i = static_cast<int>(layout.nodes().size()) - 1; i >= 0 && scope < 0; --i)
            if (layout.nodes()[static_cast<size_t>(i)].scope) scope = i;
        std::map<engine::UiButton*, engine::UiBox> out;
        for (size_t i = 0; i < layout.nodes().size(); ++i) {
            const engine::UiNode& n = layout.nodes()[i];
            if (!n.button || !n.button->interactable()) continue;
            // A clipped button counts only while its centre is inside the clip area, so a list
            // entry that is mostly cut off is not held to the size and overlap rules.
            if (n.clipped && !n.clip.contains(n.rect.centre())) continue;
            bool inside = false;
            // Climbs the parent indices until -1 marks the root. The climb starts at the parent,
            // so a button on the scope node itself is not collected.
            for (int p = n.parent; p >= 0; p = layout.nodes()[static_cast<size_t>(p)].parent) inside |= p == scope;
            // The map is ordered by button address, which the overlap test uses to look at a pair
            // just once.
            if (inside) out[n.button] = layout.windowRect(n);
        }
        return out;
    }
};

TEST_F(StartScene, EveryButtonCallsAnExistingHandler) {
    launchToMenu();
    int buttons = 0;
    walk(canvas(), [&](engine::Object& o) {
        auto* b = o.getComponent<engine::UiButton>();
        if (!b) return;
        ++buttons;
        // Skin buttons may have an empty onClick, so they skip the handler checks. They were
        // counted above and still add to the total.
        if (o.getComponent<SetUnlock>()) return;  // skin buttons tap in code
        EXPECT_FALSE(b->onClick.empty()) << o.name << " does nothing";
        for (const engine::Binding& binding : b->onClick) {
            // ASSERT_TRUE leaves only this lambda call, so one binding without a target skips the
            // rest of that button while the walk goes on with the next object.
            ASSERT_TRUE(binding.target) << o.name;
            bool found = false;
            // A binding names an object and an operation but no component, so it is valid when one
            // of the target's components knows the operation. Components without type info are
            // passed over.
            for (const auto& c : binding.target->components())
                if (const engine::TypeInfo* t = c->typeInfo(); t && t->operation(binding.operation)) found = true;
            EXPECT_TRUE(found) << o.name << ": no operation " << binding.operation;
        }
    });
    // A lower bound rather than an exact count. Without it, a scene that loaded with no buttons
    // would pass, since the checks above run only for buttons that were found.
    EXPECT_GT(buttons, 60);
}

TEST_F(StartScene, ButtonsCarryTheNamesOfTheirFieldsOrHandlers) {
    launchToMenu();
    const char* names[] = {"btStart", "btBack", "btNext", "BtOnShop", "BtOffShop", "OnShopInSelectLevel", "Setting",
                           "offSetting", "OpenPopupSpin", "btOpenPopupEarnCoin", "ClosePopupEarnCoin",
                           "btWatchVideoToEarnCoin", "OpenTool", "CloseTool", "AddCoinT", "UnlockLevel",
                           "btRescueKin", "btCoinSkin", "btPremiumSkin", "btGetSkin", "btTrySkin", "btEarnCoin",
                           "btUnlockRandom", "btGet", "btnFree", "Close", "offSound", "offMusic", "OnRate",
                           "BtPolicie", "btSubmit", "btLate", "btPrevPage", "btNextPage", "BtOpenURL_Tarvo"};
    for (const char* name : names) {
        engine::Object* o = find(name);
        // ASSERT rather than EXPECT, because the next line dereferences the object.
        ASSERT_TRUE(o) << name;
        EXPECT_TRUE(o->getComponent<engine::UiButton>()) << name;
    }
    // The list counts from 0 and the names from 1: entry 0 is called "1", entry 1 is called "2".
    for (size_t n = 1; n <= start().ListBtSelectLevel.size(); ++n)
        EXPECT_EQ(start().ListBtSelectLevel[n - 1]->name, std::to_string(n));
    for (int i = 0; i < 18; ++i) {
        // Searched below panelShop and not in the whole scene, because the level buttons are also
        // named with plain numbers and "1" would be ambiguous.
        engine::Object* skin = find("panelShop")->findDeep(std::to_string(i));
        ASSERT_TRUE(skin) << i;
        EXPECT_TRUE(skin->getComponent<SetUnlock>()) << i;
    }
}

TEST_F(StartScene, EveryPanelFitsTheScreenWithThumbSizedButtonsThatDoNotOverlap) {
    struct Screen { float w, h; };
    for (const Screen s : {Screen{1920, 1080}, Screen{2340, 1080}, Screen{1024, 768}}) {
        for (const Panel& p : kPanels) {
            SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " " << p.name);
            // The test framework has already called SetUp for this test and will call TearDown
            // after it, so the pair runs in this order to stay balanced. Each screen and panel
            // then starts from a new menu, with no panel left open by the round before.
            TearDown();
            SetUp();
            // Comes after SetUp, which prepares the ui for this round, and before the panel opens,
            // so that the panel is laid out at this window size.
            ui().setWindowSize(s.w, s.h);
            open(p);
            // The tighter axis sets the scale. 1920x1080 gives 1, 2340x1080 gives min(1.22, 1) =
            // 1, and 1024x768 gives min(0.533, 0.711) = 0.533.
            const float perUnit = std::min(s.w / 1920.0f, s.h / 1080.0f);  // window pixels a reference pixel
            const auto buttons = shownButtons();
            // Guards the loop below, which would pass without a single check on an empty map.
            EXPECT_GE(buttons.size(), 2u);
            for (const auto& [button, box] : buttons) {
                const std::string& name = button->object().name;
                // Half a pixel of tolerance on each edge absorbs float rounding in the layout.
                EXPECT_GE(box.min.x, -0.5f) << name;
                EXPECT_GE(box.min.y, -0.5f) << name;
                EXPECT_LE(box.max.x, s.w + 0.5f) << name;
                EXPECT_LE(box.max.y, s.h + 0.5f) << name;
                // The smaller side has to reach 96 reference pixels. At 1024x768 that is 96 *
                // 0.533, about 51 window pixels.
                EXPECT_GE(std::min(box.width(), box.height()), 96 * perUnit) << name << " is too small for a thumb";
                for (const auto& [other, otherBox] : buttons) {
                    // Skips the button itself and those at lower addresses, so a pair is compared,
                    // and reported, once.
                    if (other <= button) continue;
                    const engine::UiBox overlap = box.intersect(otherBox);
                    // The shared area must be more than a pixel in both directions to count, so
                    // neighbours that only touch along an edge pass.
                    EXPECT_FALSE(overlap.width() > 1 && overlap.height() > 1)
                        << name << " covers " << other->object().name;
                }
            }
        }
    }
}

// Searches the focus graph: starting from the button the first key press focuses, it tries the
// four arrows from each newly found button until nothing new turns up.
TEST_F(StartScene, TheArrowKeysReachEveryButtonOfEveryPanel) {
    for (const Panel& p : kPanels) {
        SCOPED_TRACE(p.name);
        TearDown();
        SetUp();
        open(p);
        const auto buttons = shownButtons();
        ASSERT_FALSE(buttons.empty());
        std::set<engine::UiButton*> reached;
        std::vector<engine::UiButton*> todo;
        key("Down");
        ASSERT_TRUE(ui().focused()) << "the first arrow shows the focus";
        todo.push_back(ui().focused());
        reached.insert(ui().focused());
        while (!todo.empty()) {
            engine::UiButton* from = todo.back();
            todo.pop_back();
            for (const char* k : {"Up", "Down", "Left", "Right"}) {
                // The previous key may have moved the focus away, so it is put back before each
                // arrow. Otherwise the four directions would be tried from different buttons.
                ASSERT_TRUE(ui().setFocus(from));
                key(k);
                // insert().second is true only the first time a button is seen, so a button enters
                // the stack once and the search ends even though the arrows lead round in circles.
                if (engine::UiButton* to = ui().focused(); to && reached.insert(to).second) todo.push_back(to);
            }
        }
        // One-sided on purpose of the check: each shown button must be reached, while reaching a
        // button outside the shown set does not fail the test.
        for (const auto& [button, box] : buttons) EXPECT_TRUE(reached.count(button)) << button->object().name;
    }
}

TEST_F(StartScene, EnterPressesTheFocusedButtonAndEscapeClosesThePanel) {
    // On session 1 the play button would start a level and popupLevel would not appear.
    Data::session(2);
    launchToMenu();
    key("Return");  // the title's first button: play
    EXPECT_TRUE(shown("popupLevel")) << (ui().focused() ? ui().focused()->object().name : "no focus");
    key("Escape");
    EXPECT_FALSE(shown("popupLevel"));
    // The focus is looked at one frame after the panel has closed, not right after the key press.
    frames(1);
    ASSERT_EQ(ui().focused() ? ui().focused()->object().name : "", "btStart") << "back where the keys left the title";
    key("Down");  // from the play button down to the row of round buttons
    ASSERT_TRUE(ui().focused());
    const std::string below = ui().focused()->object().name;
    // Which of the three round buttons is nearest below depends on the layout, so any of them is
    // accepted.
    EXPECT_TRUE(below == "OpenPopupSpin" || below == "BtOnShop" || below == "btOpenPopupEarnCoin") << below;
}

}  // namespace
}  // namespace game::test
