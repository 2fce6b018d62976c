/*
 * Dresses one level button from saved and configured data. awake collects the child objects and
 * the background list. start then reads the level number from the button's name, paints the stars
 * and picks the background. Whatever can't be resolved keeps the look it was designed with.
 */
#include "game/menus/SetStarForBT.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/session/LevelRecords.h"

namespace game {
namespace {

// Gives null when the button has fewer children, and imageOf passes that null on, so a missing
// star is just not painted.
engine::Object* childAt(const engine::Object& o, size_t i) { return i < o.children().size() ? o.children()[i] : nullptr; }

engine::UiImage* imageOf(engine::Object* o) { return o ? o->getComponent<engine::UiImage>() : nullptr; }

std::optional<int> parseLevel(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole name must be a number: "12" gives 12, while "12a", " 7" and an empty name give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void SetStarForBT::awake() {
    if (const StartController* start = StartController::instance.get()) listSpriteBT = start->listSpriteBT;
    const engine::Object& button = object();
    Me = imageOf(childAt(button, 0));
    // The children run backwards: the first star is child 5 and the third is child 3.
    child1 = childAt(button, 5);
    child2 = childAt(button, 4);
    child3 = childAt(button, 3);
    img1 = imageOf(child1.get());
    img2 = imageOf(child2.get());
    img3 = imageOf(child3.get());
}

void SetStarForBT::start() {
    if (const StartController* start = StartController::instance.get()) {
        imgD = start->imgStartDefault;
        imgA = start->imgStartAfter;
    }
    name = nameBT = object().name;
    const std::optional<int> level = parseLevel(nameBT);
    if (!level || *level < 1) {
        engine::log::error("level list: button '", nameBT, "' expects a level number as its name; its stars stay as designed");
        return;
    }
    const int stars = Data::GetSaveStarLevel(*level);
    auto paint = [](const engine::Ref<engine::UiImage>& image, const std::string& picture) {
        if (engine::UiImage* i = image.get(); i && !picture.empty()) i->setImage(picture);
    };
    // The cases fall through, so each star also lights those below it: 2 paints img2 and img1 and
    // leaves img3 as designed. Any value other than 1 to 3 takes the default and paints all three
    // unlit.
    switch (stars) {
        case 3: paint(img3, imgA); [[fallthrough]];
        case 2: paint(img2, imgA); [[fallthrough]];
        case 1: paint(img1, imgA); break;
        default:
            paint(img1, imgD);
            paint(img2, imgD);
            paint(img3, imgD);
    }

    const auto maps = readStoredRecord<listDataMap>(Data::Config_map(), DataKeyname::config_map);
    if (!maps) return;
    // Levels count from 1 and the map list from 0, so level 1 reads entry 0. The check above has
    // ruled out levels below 1.
    const size_t entry = static_cast<size_t>(*level - 1);
    if (entry >= maps->map.size()) {
        engine::log::error("level list: config_map has no entry for level ", *level, "; its picture stays as designed");
        return;
    }
    cdm = maps->map[entry].typeMap;
    // Map types count from 1, so type 1 takes picture 0. A type beyond the picture list keeps the
    // designed picture without a message; only one below 1 is logged.
    if (cdm < 1 || cdm > static_cast<int>(listSpriteBT.size())) {
        if (cdm < 1)
            engine::log::error("level list: config_map gives level ", *level, " the map type ", cdm,
                               "; expected 1 or more, its picture stays as designed");
        return;
    }
    if (engine::UiImage* me = Me.get()) me->setImage(listSpriteBT[static_cast<size_t>(cdm - 1)]);
}

MOTOFLIP_COMPONENT(SetStarForBT, FIELD(name), FIELD(nameBT), FIELD(img1), FIELD(img2), FIELD(img3), FIELD(child1),
                   FIELD(child2), FIELD(child3), FIELD(imgD), FIELD(imgA), FIELD(listSpriteBT), FIELD(Me), FIELD(cdm));

}  // namespace game
