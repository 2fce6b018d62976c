/*
 * Reads the live controllers and writes what they show into the report, changing nothing in them.
 * The skin names are written first and in every scene; the rest depends on which controllers exist
 * and are active. Readers must therefore expect absent keys: a closed page list, shop or wheel
 * adds no entry.
 */
#include "game/menus/MenuReport.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"
#include "game/menus/PopupSelectLV.h"
#include "game/menus/ShopController.h"
#include "game/menus/SpinPopup.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "game/session/LevelController.h"

namespace game {

void fillMenuReport(nlohmann::ordered_json& report) {
    report["nameBike"] = Data::nameBike();
    report["nameSkinTry"] = Data::nameSkinTry();
    // The key is left out, not set to null, when there is no level or it has no bike template.
    if (const LevelController* level = LevelController::instance.get(); level && level->bike)
        report["bikeTemplate"] = level->bike.path();

    const StartController* start = StartController::instance.get();
    // Without a StartController neither "panel" nor "menu" is written.
    if (!start) return;
    nlohmann::ordered_json menu;
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    for (const engine::Object* panel : start->openPanels()) open.push_back(panel->name);
    // The last entry of openPanels() is taken as the one on top. With nothing open the value is
    // null, while "open" is still an empty array.
    report["panel"] = open.empty() ? nlohmann::ordered_json(nullptr) : open.back();
    menu["open"] = open;
    menu["coinText"] = start->textCoin ? start->textCoin->text : std::string();
    // n counts from 0, so the first of three pages is reported as "1/3".
    if (const engine::Object* list = start->popupLevel.get(); list && list->activeInHierarchy())
        if (const auto* pages = list->getComponent<PopupSelectLV>())
            menu["levelPage"] = engine::concat(pages->n + 1, "/", pages->pageCount());
    const ShopController* shop = ShopController::instance.get();
    if (shop && shop->object().activeInHierarchy()) {
        using Tab = ShopController::Tab;
        // The first open tab in this order wins, and an active shop with none of them open gives
        // an empty string.
        menu["shopTab"] = shop->tabOpen(Tab::Rescue) ? "rescue" : shop->tabOpen(Tab::Coin) ? "coin"
                          : shop->tabOpen(Tab::Premium) ? "premium" : "";
    }
    // The nested pairs form a JSON object with the keys free, turning and timer.
    if (const SpinPopup* spin = SpinPopup::instance.get(); spin && spin->object().activeInHierarchy())
        menu["spin"] = {{"free", spin->isFreeTurn}, {"turning", spin->rotate},
                        {"timer", spin->textTimer ? spin->textTimer->text : std::string()}};
    report["menu"] = menu;
}

}  // namespace game
