#pragma once
// The interface of one world: takes platform input (pointers, keys, gamepads), routes it to the
// buttons and sliders of the shown canvases and to named actions, and draws the canvases.
//
//   auto& ui = world.module<UiModule>();
//   ui.feed(event);                                      // the window, between frames
//   button->action = "gas";                              // keys of "gas" press this button too
//   ui.bindAction("pause", [] { ... }, {}, component);   // or a plain handler
//   ui.clickByName("Canvas/PanelPause/btResume");        // scripted runs
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/InputEvents.h"
#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/ui/ActionMap.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;
class DrawList;
class Object;
class UiButton;
struct Binding;
class UiSlider;
class World;

class UiModule : public System, public ScreenDrawer {
public:
    explicit UiModule(World& world);
    ~UiModule() override;
    UiModule(const UiModule&) = delete;
    UiModule& operator=(const UiModule&) = delete;

    // Platform input, queued and handled in the input step of the next frame.
    void feed(const InputEvent& event);
    void input() override;

    // Drawable size of the window in pixels (also taken from Resize events and from drawUi).
    void setWindowSize(float width, float height);
    Vec2 windowSize() const { return window_; }

    // Keys and gamepad inputs of each action.
    ActionMap& actions() { return actions_; }
    const ActionMap& actions() const { return actions_; }
    // A handler for an action's press and release (after any button of the action). With an
    // owner, the handler ends when the owner is destroyed. Returns an id for unbindAction.
    uint64_t bindAction(std::string action, std::function<void()> onDown, std::function<void()> onUp = {},
                        const Handled* owner = nullptr);
    void unbindAction(uint64_t id);

    // Scripted input. `name` is an action ("gas", "pause", ...) or an interface object: a path
    // from a root ("Canvas/PanelPause/btResume"), a path below a shown canvas
    // ("PanelPause/btResume") or a name found anywhere below one ("btResume"), a shown object
    // before a hidden one.
    // False, with an error in the log, when nothing matches or the button cannot be pressed.
    bool pressByName(std::string_view name);
    bool releaseByName(std::string_view name);  // a release over the button: it clicks
    bool clickByName(std::string_view name);
    // The headless runner retries a scripted event until its target exists: no log per try.
    void setScriptErrorsLogged(bool logged) { scriptErrorsLogged_ = logged; }
    // Every control held by a finger or key lets go without a click (focus lost, app sent to the
    // background); scripted holds stay.
    void releaseAll();

    // While set, pointers and keys reach only this canvas (a playback that the player watches
    // but does not steer); scripted input reaches everything. nullptr ends it.
    void setModal(const Canvas* canvas);

    bool isHeld(const UiButton& button) const;

    // ---- focus: keys and gamepads walk menus ----
    // While a UiFocusScope is shown, the navigation actions of a key come before its other
    // actions: the arrows move the focus between the buttons of the top-most shown scope (the
    // nearest button in that direction), submit presses the focused button like a finger and
    // cancel presses the scope's cancel button. Without a shown scope keys work as before.
    struct Navigation {
        std::string up = "ui_up", down = "ui_down", left = "ui_left", right = "ui_right";
        std::string submit = "ui_submit", cancel = "ui_cancel";
    };
    Navigation navigation;
    // The ring drawn around the focused button while keys are in use (a pointer press hides it).
    Color focusColor{1, 1, 1, 1};
    float focusWidth = 7;    // reference pixels of the button's canvas
    float focusPadding = 9;  // reference pixels between the button and the ring
    // The focused button, if it is still a button of a shown scope.
    UiButton* focused();
    // Focuses a shown button of a shown scope and shows the ring; false when it is not one.
    bool setFocus(UiButton* button);
    // No button is focused: the next key starts again from the scope's first button.
    void clearFocus();
    bool focusVisible() const { return focusVisible_; }
    // The shown interface laid out now for the current window; valid until the interface changes.
    const UiLayout& layout();
    // Where an element is in window pixels (y down); empty when it is not shown.
    std::optional<UiBox> windowRectOf(const Object& object);

    // Appends the shown canvases to the draw list, in screen space (the render module calls it
    // after the world's renderers).
    void drawUi(DrawList& list, float windowWidth, float windowHeight);
    void draw(DrawList& list, float viewWidth, float viewHeight) override { drawUi(list, viewWidth, viewHeight); }

    // For the interface components.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void letGo(UiButton& button);  // every holder lets go, no click
    void forget(UiButton& button);  // it is being destroyed: its holds end without handlers
    void letGo(UiSlider& slider);

private:
    struct Source {
        enum class Kind { Pointer, Key, Script } kind = Kind::Pointer;
        int pointer = 0;
        std::string name;
        bool operator==(const Source&) const = default;
    };
    struct Hold {
        Source source;
        Ref<UiButton> button;
        bool onButton = false;  // holds a button (which may since have died)
        Ref<UiSlider> slider;
        bool onSlider = false;  // drags a slider
        std::string action;     // the action it presses, if pressed through one
        bool handlers = false;  // the action's handlers count this hold
    };
    struct ActionHandler {
        uint64_t id = 0;
        std::string action;
        std::function<void()> down, up;
        Ref<Handled> owner;
        bool owned = false;
    };

    void handle(const InputEvent& event);
    void pointerDown(int id, Vec2 at);
    void pointerMove(int id, Vec2 at);
    void pointerUp(int id, Vec2 at);
    void keyDown(const std::string& key);
    enum class Direction { Up, Down, Left, Right };
    bool navigationKey(const Source& source);
    int activeScope(const UiLayout& layout) const;  // node index of the top-most shown scope, or -1
    bool focusable(const UiLayout& layout, int node, int scope) const;
    // The scope's focused button, placing the focus first when it is not on one of its buttons.
    UiButton* resolveFocus(const UiLayout& layout, int scope, bool& placed);
    void moveFocus(const UiLayout& layout, int scope, Direction direction);
    void drawFocus(DrawList& list);
    // While keys are in use, a focus left on a button that went away (a popup closed or opened)
    // moves at once to the button the top-most scope had, so the ring shows where keys go.
    void keepFocusInScope();
    void keyUp(const std::string& key);
    void dragSlider(UiSlider& slider, Vec2 at);

    bool pressAction(const Source& source, const std::string& action);
    UiButton* topButtonFor(std::string_view action, const Source* source = nullptr);
    bool reaches(const Source& source, const Object& object) const;  // the modal canvas lets it through
    bool hasHandlers(std::string_view action) const;
    void runHandlers(const std::string& action, bool down);
    Object* findUiObject(std::string_view name) const;

    int findHold(const Source& source) const;
    void press(Hold hold);
    void release(size_t index, bool click);
    int holdersOf(const UiButton* button) const;
    void sweepHolds();
    static bool stale(const Hold& hold);
    static Hold buttonHold(const Source& source, UiButton* button);
    enum class Moment { Down, Up, Click };
    void fire(UiButton& button, Moment moment);
    const std::vector<Canvas*>& canvasesInOrder() const;
    mutable std::vector<Canvas*> ordered_;
    // The layout, rebuilt only when a handler or the input step may have changed the interface.
    const UiLayout& current();
    // The layout as a build would make it now: the last one while nothing it read has changed.
    const UiLayout& fresh();

    // The interface as last painted, appended to each frame's list while what it was painted
    // from holds: the same layout, and the same looks of its images and texts (a text that
    // only says something else has its command's text replaced).
    struct SeenPaint {
        Color color, outlineColor, topColor, pressedTint;
        float cornerRadius = 0, outlineWidth = 0;
        bool gradient = false;
        std::string image;
        float fontSize = 0;
        Color textColor;
        int align = 0;
        bool bold = false;
        std::string text;
        int textCommand = -1;
    };
    void repaint(const UiLayout& layout);
    bool paintHolds(const UiLayout& layout);
    DrawList painted_;
    uint64_t paintedLayout_ = 0;  // generation of the layout painted_ shows; 0: none
    std::vector<SeenPaint> seenPaint_;
    std::vector<int> textCommands_;
    std::vector<std::pair<int, size_t>> retexts_;  // (command, node) whose text changed
    std::function<bool(const UiButton&)> heldTest_;

    template <class... A> void scriptError(A&&... args) const;
    World& world_;
    bool scriptErrorsLogged_ = true;
    ActionMap actions_;
    std::vector<InputEvent> queue_;
    std::vector<Hold> holds_;
    std::set<std::string> keysDown_;
    std::vector<ActionHandler> handlers_;
    std::vector<std::pair<std::string, int>> handlerHolds_;  // per action: holds pressing its handlers
    uint64_t nextHandlerId_ = 1;
    std::vector<Ref<Canvas>> canvases_;
    UiLayout layout_;
    Ref<Canvas> modal_;
    bool dirty_ = true;
    // Copies of the bindings being fired, one list per nested fire, kept with their room.
    std::deque<std::vector<Binding>> firing_;
    size_t firingDepth_ = 0;
    Vec2 window_{1280, 720};
    Ref<UiButton> focus_;
    bool focusVisible_ = false;
};

}  // namespace engine
