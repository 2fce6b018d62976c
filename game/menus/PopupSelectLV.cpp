/*
 * Turns the level list by moving one wide content panel sideways, one page width per page. The
 * first frame jumps to the page of the highest unlocked level. Later turns come from the two
 * arrows and slide there. Both ways go through showPage, which also redraws the page text and dims
 * the arrow that has nowhere to go.
 */
#include "game/menus/PopupSelectLV.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/menus/MenuActions.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "game/session/SessionUi.h"

namespace game {

void PopupSelectLV::awake() {
    // The designed x is the position of page 0, and showPage measures from it. It must be read
    // before any page is shown.
    if (engine::UiRect* content = you.get()) baseX_ = content->anchoredPosition.x;
}

void PopupSelectLV::start() {
    levelU = Data::levelUnlock();
    // Levels count from 1, so level 10 gives 9 / 10 = page 0 and level 11 gives page 1.
    n = (levelU - 1) / kLevelsPerPage;
    showPage(n, false);
}

int PopupSelectLV::pageCount() const {
    const StartController* start = StartController::instance.get();
    const int buttons = start ? static_cast<int>(start->ListBtSelectLevel.size()) : 0;
    const int levels = std::max(buttons, places);
    // Rounds up: 65 places give 74 / 10 = 7 pages.
    return std::max(1, (levels + kLevelsPerPage - 1) / kLevelsPerPage);
}

void PopupSelectLV::showPage(int page, bool slide) {
    n = page;
    engine::UiRect* content = you.get();
    if (content) {
        // Higher pages move the panel left: with a base of 0 and a width of 1400, page 2 stands at
        // -2800.
        const float x = baseX_ - pageWidth * static_cast<float>(page);
        if (slide) {
            const engine::Ref<engine::UiRect> rect(content);
            const float from = content->anchoredPosition.x;
            engine::tween::value(this, from, x, turnSeconds, [rect](float v) {
                if (engine::UiRect* r = rect.get()) r->anchoredPosition.x = v;
            }).ease(engine::Ease::OutCubic);
        } else {
            content->anchoredPosition.x = x;
        }
    }
    const int pages = pageCount();
    // The opening page comes from the save, not from the page count, so the number is clamped for
    // display.
    ui::setText(textPage, engine::concat(std::clamp(page, 0, pages - 1) + 1, " / ", pages));
    ui::setClickable(btPagePrev, page > 0);
    ui::setClickable(btPageNext, page < pages - 1);
}

void PopupSelectLV::btNextPage() {
    if (n >= pageCount() - 1) return;
    menu::playClick();
    turnKeepingFocus(n + 1, btPageNext.get(), btPagePrev.get());
}

void PopupSelectLV::btPrevPage() {
    if (n <= 0) return;
    menu::playClick();
    turnKeepingFocus(n - 1, btPagePrev.get(), btPageNext.get());
}

// At the end of the list the pressed arrow goes dim; a keys player holding the focus there would
// otherwise land on CONTINUE, and the next confirm would start a level. The focus turns to the
// arrow that points back.
void PopupSelectLV::turnKeepingFocus(int page, engine::Object* pressed, engine::Object* other) {
    engine::UiModule* ui = world().findModule<engine::UiModule>();
    // Read before showPage, which may dim the focused button. The check below then compares the
    // old focus with the new state.
    const engine::UiButton* had = ui ? ui->focused() : nullptr;
    showPage(page, true);
    const bool onPressed = had && pressed && &had->object() == pressed;
    if (!onPressed || had->interactable() || !other) return;
    if (auto* back = other->getComponent<engine::UiButton>()) ui->setFocus(back);
}

MOTOFLIP_COMPONENT(PopupSelectLV, FIELD(you), FIELD(levelU), FIELD(n), FIELD(pageWidth), FIELD(turnSeconds),
                   FIELD(places), FIELD(textPage), FIELD(btPagePrev), FIELD(btPageNext), OPERATION(btNextPage),
                   OPERATION(btPrevPage));

}  // namespace game
