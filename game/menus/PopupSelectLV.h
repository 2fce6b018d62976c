#pragma once
// The level list's pages: ten levels a page, side by side in one content panel that slides
// under a mask. On the popup's first frame the list turns to the page of the highest unlocked
// level; the page buttons turn it one page at a time.
//
// Content (on the level popup):
//   you          UiRect  the content panel holding every level button, page p at p * pageWidth
//   textPage     UiText  "2 / 7" (optional)
//   btPagePrev, btPageNext   objects with a UiButton, bound to btPrevPage / btNextPage
//   places       int     places in the list, the levels still to come included (their locked
//                        tiles follow the level buttons); 0: as many as there are level buttons
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class PopupSelectLV : public engine::Component {
public:
    static constexpr int kLevelsPerPage = 10;

    engine::Ref<engine::UiRect> you;
    int levelU = 0;
    int n = 0;  // the page shown, from 0
    float pageWidth = 1400;
    float turnSeconds = 0.35f;
    int places = 0;
    engine::Ref<engine::UiText> textPage;
    engine::Ref<engine::Object> btPagePrev, btPageNext;

    void awake() override;
    void start() override;

    void btNextPage();
    void btPrevPage();
    // Pages of the level list (at least one).
    int pageCount() const;

private:
    void showPage(int page, bool slide);
    void turnKeepingFocus(int page, engine::Object* pressed, engine::Object* other);
    float baseX_ = 0;
};

}  // namespace game
