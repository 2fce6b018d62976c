/*
 * Reads and writes the wheel's three skin slots as JSON text held by Data, and repairs what it
 * reads so that callers can use each index without checking it.
 */
#include "game/menus/SpinRecords.h"

#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/SkinIndex.h"

namespace game {

ListDataBikeSpin ListDataBikeSpin::load() {
    const std::string text = Data::listSkinSpin();
    if (text.empty()) return {};
    auto list = engine::fromJson<ListDataBikeSpin>(text);
    if (!list) {
        engine::log::error("lucky wheel: key '", DataKeyname::listBikeSpin, "' expects {\"bike\":[...]}, found '",
                           text.substr(0, 60), "'; using the default slots");
        return {};
    }
    const ListDataBikeSpin defaults;
    if (list->bike.size() != static_cast<size_t>(kSlots)) {
        engine::log::error("lucky wheel: key '", DataKeyname::listBikeSpin, "' holds ", list->bike.size(),
                           " slots, expected ", kSlots, "; the missing ones take their defaults");
        // Cuts a longer list or pads a shorter one. The -1 marks a padded slot, which the loop
        // below fills without a second message: a stored [9] becomes 9, 4, 6.
        list->bike.resize(kSlots, DataBikeSpin1(-1, false));
    }
    for (int k = 0; k < kSlots; ++k) {
        DataBikeSpin1& slot = list->bike[static_cast<size_t>(k)];
        if (!isSkinIndex(slot.index)) {
            if (slot.index != -1)
                engine::log::error("lucky wheel: slot ", k, " holds skin ", slot.index, ", expected 0 to ",
                                   kSkinCount - 1, "; using its default");
            slot = defaults.bike[static_cast<size_t>(k)];
        }
    }
    // Repairs are made in the returned copy; the stored text changes only through save.
    return *list;
}

void ListDataBikeSpin::save(const ListDataBikeSpin& list) { Data::listSkinSpin(engine::toJson(list)); }

}  // namespace game
