#pragma once
// Small helpers for the session's interface references: each one does nothing when the
// referenced object is gone, so that a scene missing a piece of interface still plays.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace moto::ui {

inline void show(const mf::Ref<mf::Object>& object, bool shown = true) {
    if (mf::Object* o = object.get()) o->setActive(shown);
}
inline void hide(const mf::Ref<mf::Object>& object) { show(object, false); }
inline bool isShown(const mf::Ref<mf::Object>& object) {
    const mf::Object* o = object.get();
    return o && o->activeInHierarchy();
}

inline void setText(const mf::Ref<mf::UiText>& text, const std::string& value) {
    if (mf::UiText* t = text.get()) t->setText(value);
}

inline void setClickable(mf::UiButton* button, bool clickable) {
    if (button) button->setInteractable(clickable);
}
inline void setClickable(const mf::Ref<mf::UiButton>& button, bool clickable) { setClickable(button.get(), clickable); }
inline void setClickable(const mf::Ref<mf::Object>& object, bool clickable) {
    if (mf::Object* o = object.get()) setClickable(o->getComponent<mf::UiButton>(), clickable);
}

}  // namespace moto::ui
