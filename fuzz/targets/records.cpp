// The JSON records kept in the save store, read from any text: each record type reads what it
// can, and what it reads writes back to text that reads back to the very same record. The skin
// list also goes through the store, as the shop and the finish use it.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/JsonRecord.h"
#include "game/save/Data.h"
#include "game/save/ListDataBike.h"
#include "game/session/LevelRecords.h"
#include "game/session/ListLevelUnlock.h"

MOTOFLIP_FUZZ_JSON_MUTATOR

namespace {

template <class R>
void roundTrip(std::string_view text) {
    const std::optional<R> record = engine::fromJson<R>(text);
    if (!record) return;
    const std::string written = engine::toJson(*record);
    const std::optional<R> again = engine::fromJson<R>(written);
    if (!again || engine::toJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    const std::string_view text = fuzz::asText(data, size);
    roundTrip<ListDataBike>(text);
    roundTrip<listDataMap>(text);
    roundTrip<DataCoinLC>(text);
    roundTrip<ListLevelUnlock>(text);

    fuzz::store(false);
    Data::listSkinUnlock(text);
    const ListDataBike skins = ListDataBike::load();
    if (skins.bike.size() != static_cast<size_t>(kSkinCount)) std::abort();
    ListDataBike::save(skins);
    if (ListDataBike::load().bike.size() != static_cast<size_t>(kSkinCount)) std::abort();
    return 0;
}
