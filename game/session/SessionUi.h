#pragma once
// Small helpers for the session's interface references: each one does nothing when the
// referenced object is gone, so that a scene missing a piece of interface still plays.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace game::ui {

inline void show(const engine::Ref<engine::Object>& object, bool shown = true) {
    if (engine::Object* o = object.get()) o->setActive(shown);
}
inline void hide(const engine::Ref<engine::Object>& object) { show(object, false); }
inline bool isShown(const engine::Ref<engine::Object>& object) {
    const engine::Object* o = object.get();
    return o && o->activeInHierarchy();
}

inline void setText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (engine::UiText* t = text.get()) t->setText(value);
}

inline void setClickable(engine::UiButton* button, bool clickable) {
    if (button) button->setInteractable(clickable);
}
inline void setClickable(const engine::Ref<engine::UiButton>& button, bool clickable) { setClickable(button.get(), clickable); }
inline void setClickable(const engine::Ref<engine::Object>& object, bool clickable) {
    if (engine::Object* o = object.get()) setClickable(o->getComponent<engine::UiButton>(), clickable);
}

}  // namespace game::ui
