/*
 * Builds a small interface in a real world and drives it with made-up input. Tests place elements
 * through the helpers, feed pointer and key events to the interface module, run frame() and then
 * compare the counters that the button hooks filled in. Elements given no parent land on the one
 * shared canvas. The window has the canvas's reference size, so canvas units and window pixels
 * have the same length, but canvas y points up and window y down.
 */
#pragma once
// A world with one canvas at the 1920x1080 reference and helpers to place elements and count
// what their buttons did.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace uitest {

// Compared as a whole, so an unexpected extra press or release fails a test just as a missing
// click does. Counts{} means untouched.
struct Counts {
    int down = 0, up = 0, click = 0;
    bool operator==(const Counts&) const = default;
};
// Lets a failed comparison print the three numbers; it sits in the namespace of Counts so that the
// test library finds it.
inline std::ostream& operator<<(std::ostream& o, const Counts& c) {
    return o << "{down " << c.down << ", up " << c.up << ", click " << c.click << "}";
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::log::setQuiet(true);
        canvasObject = world.createObject("Canvas");
        canvas = canvasObject->addComponent<engine::Canvas>();
        ui.setWindowSize(1920, 1080);
        // A driving game's table: "confirm" before "gas", so Pad:A goes to a shown confirm button.
        engine::ActionMap& map = ui.actions();
        // Starts from an empty table, so the tests depend on the bindings below and no others.
        map.clear();
        map.set("confirm", {"Return", "Space", "Pad:A"});
        map.set("gas", {"Up", "W", "Pad:RightTrigger", "Pad:A"});
        map.set("brake", {"Down", "S", "Pad:LeftTrigger", "Pad:B"});
        map.set("ccw", {"Left", "A", "Pad:DPadLeft", "Pad:LeftX-"});
        map.set("cw", {"Right", "D", "Pad:DPadRight", "Pad:LeftX+"});
        map.set("pause", {"Escape", "P", "Pad:Start"});
    }

    // A box of `size` at `pos` from its anchor point (anchorMin == anchorMax == pivot == anchor).
    engine::Object* element(const std::string& name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
        engine::Object* o = world.createObject(name, parent ? parent : canvasObject);
        auto* r = o->addComponent<engine::UiRect>();
        // One point serves as anchor and pivot, so pos is the gap between matching corners or
        // centres. Anchor {1, 0}, pos {-40, 40} and size 200 x 200 give window x 1680 to 1880 and
        // y 840 to 1040.
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return o;
    }
    // A full-canvas panel (to show and hide groups).
    engine::Object* panel(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object* o = world.createObject(name, parent ? parent : canvasObject);
        o->addComponent<engine::UiRect>()->stretch();
        return o;
    }
    engine::UiButton* button(const std::string& name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos,
                         engine::Vec2 size = {200, 200}) {
        engine::Object* o = element(name, parent, anchor, pos, size);
        o->addComponent<engine::UiImage>();
        auto* b = o->addComponent<engine::UiButton>();
        // Map entries stay where they are when others are added, so the hooks can keep this
        // pointer. Buttons with the same name share one counter.
        Counts* c = &counts[name];
        b->pressed = [c] { ++c->down; };
        b->released = [c] { ++c->up; };
        // A test that assigns its own clicked hook replaces this one and has to count the click
        // itself.
        b->clicked = [c] { ++c->click; };
        return b;
    }

    void send(engine::InputEvent::Type type, int pointer, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.pointerId = pointer;
        e.position = at;
        ui.feed(e);
    }
    void down(int pointer, engine::Vec2 at) { send(engine::InputEvent::Type::PointerDown, pointer, at); }
    void move(int pointer, engine::Vec2 at) { send(engine::InputEvent::Type::PointerMove, pointer, at); }
    void up(int pointer, engine::Vec2 at) { send(engine::InputEvent::Type::PointerUp, pointer, at); }
    // The name has to match a binding's spelling, such as "Return" or "Pad:A"; gamepad buttons
    // come this way too.
    void key(const std::string& name, bool pressed, bool repeat = false) {
        engine::InputEvent e;
        e.type = pressed ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = name;
        e.repeat = repeat;
        ui.feed(e);
    }
    void frame() { world.frame(1.0f / 60.0f); }

    // Centre of an element in window pixels.
    engine::Vec2 centreOf(const engine::Object* o) {
        auto r = ui.windowRectOf(*o);
        EXPECT_TRUE(r.has_value()) << o->name << " is not shown";
        // A helper that returns a value cannot use ASSERT, so a hidden element records a failure
        // and yields a point outside the window.
        return r ? r->centre() : engine::Vec2{-1, -1};
    }

    std::map<std::string, Counts> counts;  // outlives the world and its buttons' hooks
    engine::World world;
    // Must stay below world, because members are initialised in the order they are declared.
    engine::UiModule& ui = world.module<engine::UiModule>();
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
