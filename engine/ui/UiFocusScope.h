#pragma once
// A part of the interface that keys and gamepads can walk: while it is the top-most shown scope
// (a menu, a popup above it), the navigation actions move a focus between its shown buttons, the
// submit action presses the focused one and the cancel action presses `cancel`. A scope shown
// later in the drawing order (a popup) takes the keys from the one below, which gets them back,
// with its last focused button, when the popup goes.
//
// Content: {"type": "UiFocusScope", "first": "<id of a button>", "cancel": "<id of a button>"}
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class UiButton;

class UiFocusScope : public Component {
public:
    Ref<Object> first;   // focused when the scope first takes the keys; empty: its first button
    Ref<Object> cancel;  // pressed by the cancel action; empty: cancel goes on to other handlers

    // The button that had the focus when the scope last had the keys.
    Ref<UiButton> lastFocused;
};

}  // namespace engine
