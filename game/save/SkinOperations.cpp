/*
 * Changes which skins are owned, on trial and selected. That state is split between the stored
 * list, which carries the Unlock and TrySkin flags, and two keys that hold a skin index as text.
 * Operations taking an index pass acceptIndex first, because the list is then indexed unchecked.
 * Nothing is kept here between calls.
 */
#include "game/save/SkinOperations.h"

#include "engine/core/Log.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"

namespace game::skins {
namespace {

bool acceptIndex(int index, const char* operation) {
    if (isSkinIndex(index)) return true;
    engine::log::error("skin list: ", operation, " asked for skin ", index, "; expected an index from 0 to ",
                   kSkinCount - 1, "; nothing changed");
    return false;
}

bool refuse(int index, const char* operation, const char* expected) {
    engine::log::error("skin list: ", operation, " asked for skin ", index, ", which is not ", expected,
                   "; nothing changed");
    return false;
}

// Sets one flag of skin i; the list is written only when the flag was not already set.
bool raiseFlag(int index, bool DataBike::*flag) {
    // load returns exactly kSkinCount entries whatever was stored, so an index that passed
    // acceptIndex is in range.
    ListDataBike list = ListDataBike::load();
    // A reference into the local copy: setting it changes what save writes below.
    bool& value = list.bike[static_cast<std::size_t>(index)].*flag;
    if (value) return true;
    value = true;
    return ListDataBike::save(list);
}

}  // namespace

bool getSkinForVideo(int index) {
    // The order of the tests matters: a refused index never reaches the list, and a failed save
    // returns before nameBike could name a skin that is not stored as owned.
    if (!acceptIndex(index, "getSkinForVideo") || !raiseFlag(index, &DataBike::Unlock)) return false;
    Data::nameBike(skinIndexText(index));
    return true;
}

bool unlockSkin(int index) {
    return acceptIndex(index, "unlockSkin") && raiseFlag(index, &DataBike::Unlock);
}

bool trySkin(int index) {
    if (!acceptIndex(index, "trySkin") || !raiseFlag(index, &DataBike::TrySkin)) return false;
    Data::nameSkinTry(skinIndexText(index));
    return true;
}

bool endTrialOnFinish() {
    const std::string onTrial = Data::nameSkinTry();
    if (onTrial == kNoSkinOnTrial) return false;

    if (const auto index = skinIndexFromText(onTrial)) {
        ListDataBike list = ListDataBike::load();
        DataBike& skin = list.bike[static_cast<std::size_t>(*index)];
        if (skin.TrySkin) {
            skin.TrySkin = false;
            ListDataBike::save(list);
        }
    } else {
        // A damaged value would otherwise keep the trial alive for ever.
        engine::log::error("skin list: key '", DataKeyname::nameSkinTry, "' holds \"", onTrial,
                       "\", expected a skin index from 0 to ", kSkinCount - 1,
                       " or \"_\"; ending the trial without changing the list");
    }
    // Reached for damaged text as well, so once this is stored the next finish returns at the
    // first test.
    Data::nameSkinTry(kNoSkinOnTrial);
    return true;
}

bool chooseOwnedSkin(int index) {
    if (!acceptIndex(index, "chooseOwnedSkin")) return false;
    if (!ListDataBike::load().bike[static_cast<std::size_t>(index)].Unlock)
        return refuse(index, "chooseOwnedSkin", "owned");
    Data::nameBike(skinIndexText(index));
    // Only the selection is cleared; the TrySkin flag in the list stays raised, so chooseTrialSkin
    // can still pick that skin.
    Data::nameSkinTry(kNoSkinOnTrial);
    return true;
}

bool chooseTrialSkin(int index) {
    if (!acceptIndex(index, "chooseTrialSkin")) return false;
    if (!ListDataBike::load().bike[static_cast<std::size_t>(index)].TrySkin)
        return refuse(index, "chooseTrialSkin", "on trial");
    // nameBike is left alone, so the owned choice is still there when the trial ends.
    Data::nameSkinTry(skinIndexText(index));
    return true;
}

}  // namespace game::skins
