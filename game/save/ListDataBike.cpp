#include "game/save/ListDataBike.h"

#include <array>
#include <cassert>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"

namespace game {
namespace {

// Three families of six, in index order.
struct SkinFamily {
    const char* prefix;
    bool ownedFromStart;
};
constexpr std::array<SkinFamily, 3> kFamilies{{
    {"RescueSkin", false},   // 0-5, level skins; skin 0 is the starting skin
    {"CoinSkin", false},     // 6-11, bought at random for coins
    {"PremiumSkin", true},   // 12-17, owned from the start
}};
constexpr int kFamilySize = kSkinCount / static_cast<int>(kFamilies.size());

DataBike defaultSkin(int index) {
    const SkinFamily& family = kFamilies[static_cast<std::size_t>(index / kFamilySize)];
    const int number = index % kFamilySize + 1;
    return DataBike(family.prefix + std::to_string(number), family.ownedFromStart || index == 0,
                    false);
}

std::string excerpt(const std::string& text) { return engine::json_text::excerpt(text, 60); }

// A list of another length keeps what it has for the skins it names.
void fitToSkinCount(ListDataBike& list, const char* when) {
    const int size = static_cast<int>(list.bike.size());
    if (size == kSkinCount) return;
    engine::log::error("skin list (key '", DataKeyname::listSkinUnlock, "'): ", when, " ", size,
                   " skins, expected ", kSkinCount,
                   size < kSkinCount ? "; the missing ones take their defaults"
                                     : "; the extra ones are dropped");
    for (int i = size; i < kSkinCount; ++i) list.bike.push_back(defaultSkin(i));
    list.bike.resize(kSkinCount);
}

}  // namespace

DataBike::DataBike(std::string name_, bool unlock, bool trySkin)
    : name(std::move(name_)), Unlock(unlock), TrySkin(trySkin) {}

ListDataBike::ListDataBike() {
    bike.reserve(kSkinCount);
    for (int i = 0; i < kSkinCount; ++i) bike.push_back(defaultSkin(i));
}

ListDataBike ListDataBike::load() {
    const std::string text = Data::listSkinUnlock();
    if (text.empty()) return {};  // never written: a fresh install

    // Only the game writes this key, so bad text means a damaged store. Starting over from
    // the default list keeps the game playable; the skins bought since are lost, which the
    // log says.
    const std::optional<nlohmann::json> parsed = engine::json_text::parse(text);
    if (!parsed || !parsed->is_object()) {
        engine::log::error("skin list (key '", DataKeyname::listSkinUnlock,
                       "'): expected a JSON object {\"bike\":[...]}, found \"", excerpt(text),
                       "\"; using the default list");
        return {};
    }
    const nlohmann::json& document = *parsed;
    if (!document.contains("bike"))
        engine::log::error("skin list (key '", DataKeyname::listSkinUnlock,
                       "'): the object has no member 'bike'; using the default list");

    ListDataBike list = engine::fromJsonValue<ListDataBike>(document).value_or(ListDataBike{});
    fitToSkinCount(list, "the stored list holds");
    return list;
}

bool ListDataBike::save(const ListDataBike& list) {
    assert(list.bike.size() == static_cast<std::size_t>(kSkinCount) && "a skin list holds 18 skins");
    if (list.bike.size() == static_cast<std::size_t>(kSkinCount))
        return Data::setRawString(DataKeyname::listSkinUnlock, engine::toJson(list));
    ListDataBike fitted = list;
    fitToSkinCount(fitted, "asked to save");
    return Data::setRawString(DataKeyname::listSkinUnlock, engine::toJson(fitted));
}

}  // namespace game
