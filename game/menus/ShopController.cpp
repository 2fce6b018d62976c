/*
 * Runs the skin shop: three tabs of buttons that share one focus frame, one tick and one trial
 * label. Opening the shop reads the balance and the unlock settings, then opens a tab, whose setup
 * places the markers and the preview. A tapped button calls SetFocus, which remembers the skin and
 * decides which video offer to show. The video callbacks act on that remembered skin. Coins and
 * skins are written to the save, and the buttons then reread it.
 */
#include "game/menus/ShopController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/analytics/EventController.h"
#include "game/menus/MenuActions.h"
#include "game/menus/SetUnlock.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinIndex.h"
#include "game/save/SkinOperations.h"
#include "game/session/LevelRecords.h"
#include "game/session/ListLevelUnlock.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<ShopController> ShopController::instance;

namespace {
// Skin indexes are split by tab: 0 to 5 rescue, 6 to 11 coin, 12 to 17 premium. The tab choice,
// the setups and the preview anchors all rest on these bounds.
constexpr int kFirstCoinSkin = 6, kLastCoinSkin = 11, kFirstPremiumSkin = 12, kLastPremiumSkin = 17;
constexpr int kLastRescueSkin = 5;
constexpr int kCoinCountStep = 20;
constexpr float kNarrowTrialBelow = 0.7f;  // of trialBelow, on a narrow screen
constexpr const char* kVideoPlace = "shop";

// Names that are no skin index give the fallback. Callers pass 0 to land on the first skin, or -1
// when no skin may be assumed.
int parsedOr(const std::string& text, int fallback) {
    const auto skin = skinIndexFromText(text);
    return skin ? *skin : fallback;
}

void logSkinEvent(const char* event, int skin) {
    EventController* events = EventController::instance.get();
    // The index check also guards the list access below.
    if (!events || !isSkinIndex(skin)) return;
    events->LogEvent1ParamValueString(event, "name_skin", ListDataBike::load().bike[static_cast<size_t>(skin)].name);
}

void logPlain(const char* event) {
    if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue(event);
}

void noVideo() {
    if (StartController* start = StartController::instance.get()) start->PopupErrorDown();
}

// Only x moves, so the tabs keep their designed height. An empty picture name leaves the current
// picture.
void placeTab(const engine::Ref<engine::Object>& tab, float x, const std::string& picture) {
    engine::Object* o = tab.get();
    if (!o) return;
    if (auto* rect = o->getComponent<engine::UiRect>()) rect->anchoredPosition.x = x;
    if (auto* image = o->getComponent<engine::UiImage>(); image && !picture.empty()) image->setImage(picture);
}
}  // namespace

void ShopController::awake() { instance = this; }

void ShopController::onEnable() { OpenShop(); }

// Coins are paid when their count-up ends. If the shop is destroyed before that, the part still
// owed is paid here.
void ShopController::onDestroy() { payEarnedCoins(pendingEarnCoins_); }

// Null stands both for an index outside the list and for an entry whose object is gone.
engine::Object* ShopController::skinButton(int skin) const {
    if (skin < 0 || skin >= static_cast<int>(listBtSkinVideo.size())) return nullptr;
    return listBtSkinVideo[static_cast<size_t>(skin)].get();
}

bool ShopController::tabOpen(Tab tab) const {
    switch (tab) {
        case Tab::Rescue: return ui::isShown(panelSkinVideo);
        case Tab::Coin: return ui::isShown(panelSkinCoin);
        case Tab::Premium: return ui::isShown(panelSkinPremium);
    }
    return false;
}

// ---- opening and tabs ----

void ShopController::OpenShop() {
    logPlain("open_shop");
    ui::hide(panelSkinVideo);
    ui::hide(panelSkinCoin);
    ui::hide(panelSkinPremium);
    for (const auto* tab : {&btRescueKin, &btCoinSkin, &btPremiumSkin}) placeTab(*tab, tabXClosed, spriteBlue);
    ui::setText(textCoinNomal, std::to_string(Data::countCoin()));
    // Must be read before OnShop: the coin tab takes its price from this text, and SetFocus its
    // unlock levels.
    levelUnlockSkin = Data::Config_level_unlock_skin();
    OnShop();
}

// The shop opens on the tab of the skin that will be ridden.
void ShopController::OnShop() {
    const auto trial = skinIndexFromText(Data::nameSkinTry());
    // A skin on trial wins over the ridden one: trial 13 with ridden 2 opens Premium. Without a
    // trial, ridden 7 opens Coin and an unreadable name opens Rescue.
    const int skin = trial ? *trial : parsedOr(Data::nameBike(), 0);
    openTab(skin >= kFirstPremiumSkin ? Tab::Premium : skin >= kFirstCoinSkin ? Tab::Coin : Tab::Rescue);
}

void ShopController::OpenSkinVideo() {
    menu::playClick();
    openTab(Tab::Rescue);
}

void ShopController::OpenSkinCoin() {
    menu::playClick();
    openTab(Tab::Coin);
}

void ShopController::OpenSkinPremium() {
    menu::playClick();
    openTab(Tab::Premium);
}

void ShopController::openTab(Tab tab) {
    placeTab(btRescueKin, tab == Tab::Rescue ? tabXOpen : tabXClosed, tab == Tab::Rescue ? spriteYellow : spriteBlue);
    placeTab(btCoinSkin, tab == Tab::Coin ? tabXOpen : tabXClosed, tab == Tab::Coin ? spriteYellow : spriteBlue);
    placeTab(btPremiumSkin, tab == Tab::Premium ? tabXOpen : tabXClosed, tab == Tab::Premium ? spriteYellow : spriteBlue);
    ui::show(panelSkinVideo, tab == Tab::Rescue);
    ui::show(panelSkinCoin, tab == Tab::Coin);
    ui::show(panelSkinPremium, tab == Tab::Premium);
    // Setup comes last, once the tabs and panels have been switched.
    switch (tab) {
        case Tab::Rescue: SetupSkinVideo(); break;
        case Tab::Coin: SetupSkinCoin(); break;
        case Tab::Premium: SetupSkinPremium(); break;
    }
}

void ShopController::hideRescueControls() {
    ui::hide(btTrySkin);
    ui::hide(viewTextUnlockSkin);
    ui::hide(btGetSkin);
}

// Three cases. A rescue skin on trial gets tick, focus and label, whatever is ridden: trial 3 with
// ridden 8 shows 3. If the ridden or the trial skin belongs to another tab, the tick is hidden and
// skin 0 is previewed: ridden 8 without a trial, or ridden 2 with trial 14. Otherwise the ridden
// rescue skin is marked.
void ShopController::SetupSkinVideo() {
    const int ridden = parsedOr(Data::nameBike(), 0);
    openBtTrySkin();
    const std::string onTrial = Data::nameSkinTry();
    indexST = parsedOr(onTrial, 0);
    // With no trial indexST falls back to 0, which is also a real rescue skin, so the text itself
    // has to be compared.
    if (onTrial != kNoSkinOnTrial && indexST <= kLastRescueSkin) {
        engine::Object* button = skinButton(indexST);
        placeTick(button);
        placeFocus(button);
        placeTrialLabel(button);
        hideRescueControls();
        ViewBikeInImgView(indexST);
    } else if (ridden > kLastRescueSkin || indexST > kLastRescueSkin) {
        ui::hide(imgV);
        placeFocus(skinButton(0));
        ViewBikeInImgView(0);
    } else {
        engine::Object* button = skinButton(ridden);
        placeTick(button);
        placeFocus(button);
        hideRescueControls();
        ViewBikeInImgView(ridden);
    }
}

void ShopController::SetupSkinCoin() {
    int ridden = parsedOr(Data::nameBike(), 0);
    if (ridden >= kFirstCoinSkin && ridden <= kLastCoinSkin) {
        placeTick(skinButton(ridden));
        placeFocus(skinButton(ridden));
        hideRescueControls();
    } else {
        placeFocus(skinButton(kFirstCoinSkin));
        // From here on the variable means the skin to preview, the first of the tab when another
        // tab's skin is ridden.
        ridden = kFirstCoinSkin;
    }
    ViewBikeInImgView(ridden);
    const auto coins = readStoredRecord<DataCoinLC>(Data::Coin_levelcomplete(), DataKeyname::coin_levelcomplete);
    // If the record can't be read, the defaults of DataCoinLC apply. The price below is handled
    // the same way.
    coin_earn_video = coins.value_or(DataCoinLC{}).coin_earn_to_video;
    ui::setText(textEarnCoin, engine::concat("+", coin_earn_video));
    const auto prices = readStoredRecord<ListLevelUnlock>(levelUnlockSkin, DataKeyname::config_level_unlock_skin);
    coin_random_unlock = prices.value_or(ListLevelUnlock{}).coinRandomUnlock;
    ui::setText(textCoinUnlockSkin, std::to_string(coin_random_unlock));
    rebuildLockedCoinButtons();
    // With every coin skin owned there is nothing left to draw, so both the draw and the coin
    // video are withdrawn.
    if (listBtLock.empty()) {
        ui::hide(btEarnCoin);
        ui::hide(btUnlockRandom);
    }
}

void ShopController::SetupSkinPremium() {
    const int ridden = parsedOr(Data::nameBike(), 0);
    openBtTrySkin();
    indexST = parsedOr(Data::nameSkinTry(), 0);
    // Only the ridden skin decides the focus here. A premium skin on trial gets its label from
    // openBtTrySkin above.
    if (ridden < kFirstPremiumSkin || ridden > kLastPremiumSkin) {
        ui::hide(imgV);
        placeFocus(skinButton(kFirstPremiumSkin));
        ViewBikeInImgView(kFirstPremiumSkin);
    } else {
        placeTick(skinButton(ridden));
        placeFocus(skinButton(ridden));
        hideRescueControls();
        ViewBikeInImgView(ridden);
    }
}

// Reads the flag each button took from the save, so the buttons must have refreshed it first.
// Buttons without a SetUnlock are left out and can't be drawn.
void ShopController::rebuildLockedCoinButtons() {
    listBtLock.clear();
    for (int skin = kFirstCoinSkin; skin <= kLastCoinSkin; ++skin) {
        engine::Object* button = skinButton(skin);
        const SetUnlock* state = button ? button->getComponent<SetUnlock>() : nullptr;
        if (state && !state->unlock) listBtLock.emplace_back(button);
    }
}

// ---- markers and preview ----

void ShopController::placeTick(engine::Object* button) { menu::placeMarker(imgV.get(), button, tickOffset); }

void ShopController::placeFocus(engine::Object* button) { menu::placeMarker(focus.get(), button, {0, 0}); }

void ShopController::placeTrialLabel(engine::Object* button) {
    const StartController* start = StartController::instance.get();
    // On narrow screens the label sits closer to the button: a trialBelow of 100 becomes 70. The
    // offset is negated because the label goes below.
    const float below = start && start->widthL ? trialBelow * kNarrowTrialBelow : trialBelow;
    menu::placeMarker(imgTry.get(), button, {0, -below});
}

void ShopController::ViewBikeInImgView(int skin) {
    if (skin < 0 || skin >= static_cast<int>(listBikeView.size())) {
        engine::log::error("shop: no preview template for skin ", skin);
        return;
    }
    // Each tab has its own preview anchor: skin 5 uses imgViewBike, 6 uses imgViewBikeC and 12
    // uses imgViewBikeP.
    engine::Object* anchor = skin <= kLastRescueSkin ? imgViewBike.get()
                             : skin <= kLastCoinSkin ? imgViewBikeC.get()
                                                     : imgViewBikeP.get();
    menu::showPreview(oldBikeView, listBikeView[static_cast<size_t>(skin)], anchor);
}

// Looks for the trial mark in the saved list. There is a single label, so if several skins were
// marked, the last one would hold it.
void ShopController::openBtTrySkin() {
    const ListDataBike skins = ListDataBike::load();
    for (int skin = 0; skin < kSkinCount; ++skin)
        if (skins.bike[static_cast<size_t>(skin)].TrySkin) placeTrialLabel(skinButton(skin));
}

// ---- focus and the rescue tab's controls ----

void ShopController::SetFocus(engine::Object* g, int i, bool unlock, bool tring) {
    placeFocus(g);
    // The video callbacks take no skin argument; they act on this index.
    index = i;
    // Only rescue skins have an unlock level in the settings. When the list is too short, lvUS
    // keeps its earlier value and the gap is logged.
    if (i <= kLastRescueSkin) {
        const auto config = readStoredRecord<ListLevelUnlock>(levelUnlockSkin, DataKeyname::config_level_unlock_skin);
        const ListLevelUnlock levels = config.value_or(ListLevelUnlock{});
        if (i >= 0 && static_cast<size_t>(i) < levels.DataUnlock.size())
            lvUS = levels.DataUnlock[static_cast<size_t>(i)].levelUnlock;
        else
            engine::log::error("shop: config_level_unlock_skin names no level for rescue skin ", i);
    }
    // A skin that can already be ridden needs no offer.
    if (unlock || tring) {
        hideRescueControls();
        return;
    }
    // Below the unlock level the skin can only be tried; from that level on it can be got for
    // good. With lvUS 12, a player at level 9 sees the level text and the try button, and one at
    // level 12 sees the get button.
    if (Data::levelUnlock() < lvUS) {
        ui::setText(textUnlockSkin, engine::concat("Unlock at Level ", lvUS));
        ui::hide(btGetSkin);
        ui::show(viewTextUnlockSkin);
        ui::show(btTrySkin);
    } else {
        ui::hide(viewTextUnlockSkin);
        ui::hide(btTrySkin);
        ui::show(btGetSkin);
    }
}

// ---- videos ----

void ShopController::GetSkin() {
    menu::playClick();
    // The callback may come after the shop is gone, so it goes through a handle. TrySkin and
    // EarnCoin do the same.
    const engine::Ref<ShopController> self(this);
    menu::offerVideo(kVideoPlace, "get_skin", [self] { if (ShopController* s = self.get()) s->ActionGetSkin(); }, noVideo);
}

void ShopController::ActionGetSkin() {
    // Copied once, so that the grant, the markers and the event all speak of the same skin.
    const int skin = index;
    if (!skins::getSkinForVideo(skin)) return;
    engine::Object* button = skinButton(skin);
    // Comes after the grant, because the button rereads the save. This removes its lock and makes
    // its next tap count as owned.
    if (SetUnlock* state = button ? button->getComponent<SetUnlock>() : nullptr) state->setLockOrUnlock();
    ui::hide(btGetSkin);
    placeTick(button);
    placeFocus(button);
    ui::show(popupNewBike);
    logSkinEvent("get_skin", skin);
    logPlain("video_show_getskin");
}

void ShopController::TrySkin() {
    menu::playClick();
    const engine::Ref<ShopController> self(this);
    menu::offerVideo(kVideoPlace, "try_skin", [self] { if (ShopController* s = self.get()) s->ActionTrySkin(); }, noVideo);
}

void ShopController::ActionTrySkin() {
    const int skin = index;
    // Done before the loan is attempted, so the offer goes away even when the loan is refused.
    hideRescueControls();
    if (!skins::trySkin(skin)) return;
    engine::Object* button = skinButton(skin);
    // setTrySkin reads the trial mark that trySkin has just saved, so the order matters. It also
    // places the trial label.
    if (SetUnlock* state = button ? button->getComponent<SetUnlock>() : nullptr) state->setTrySkin();
    placeTick(button);
    logSkinEvent("try_skin", skin);
    logPlain("video_show_tryskin");
}

void ShopController::EarnCoin() {
    menu::playClick();
    const engine::Ref<ShopController> self(this);
    menu::offerVideo(kVideoPlace, "earn_coin", [self] { if (ShopController* s = self.get()) s->ActionEarnCoin(); }, noVideo);
}

void ShopController::ActionEarnCoin() {
    // The debt is noted before the count-up starts, so onDestroy can settle it if the sequence
    // never finishes.
    pendingEarnCoins_ += coin_earn_video;
    startSequence(waitUpdateCoin(coin_earn_video));
}

// Counts the shown balance up first and saves the coins after the last step. The text therefore
// runs ahead of the save while the count is running.
engine::Sequence ShopController::waitUpdateCoin(int amount) {
    menu::playCoin();
    const int from = Data::countCoin();
    // The step must be above zero, or the loop below would never end.
    const int step = menu::countStep(amount, kCoinCountStep);
    for (int shown = from; shown <= from + amount; shown += step) {
        ui::setText(textCoinNomal, std::to_string(shown));
        co_await engine::wait(menu::kCountStepWait);
    }
    payEarnedCoins(amount);
}

void ShopController::payEarnedCoins(int amount) {
    // Never pays more than is still owed, so the same coins can't be paid twice. With two videos
    // of 50 the debt is 100: the first count pays 50, and a shop destroyed then pays the other 50.
    amount = std::min(amount, pendingEarnCoins_);
    if (amount <= 0) return;
    pendingEarnCoins_ -= amount;
    // Rereads the balance instead of using the count's starting value, so coins spent during the
    // count stay spent.
    Data::countCoin(Data::countCoin() + amount);
}

// ---- the random coin skin ----

void ShopController::UnlockRandom() {
    // An earlier purchase may have shortened the list since the tab was opened.
    rebuildLockedCoinButtons();
    const int balance = Data::countCoin();
    if (balance < coin_random_unlock || listBtLock.empty()) return;
    const int left = balance - coin_random_unlock;
    // The price is taken before the unlock and returned if that fails: a balance of 500 at a price
    // of 300 drops to 200, then goes back to 500.
    Data::countCoin(left);
    ui::setText(textCoinNomal, std::to_string(left));
    const int drawn = world().random().range(0, static_cast<int>(listBtLock.size()));
    engine::Object* button = listBtLock[static_cast<size_t>(drawn)].get();
    // A vanished button or a name that is no skin index gives -1. The lines after the check use
    // the button directly, so they depend on unlockSkin refusing -1.
    const int skin = button ? parsedOr(button->name, -1) : -1;
    if (!skins::unlockSkin(skin)) {
        Data::countCoin(balance);  // nothing was bought: the price goes back
        ui::setText(textCoinNomal, std::to_string(balance));
        return;
    }
    // Refreshes the button's owned flag, which keeps this skin out of the next draw.
    if (SetUnlock* state = button->getComponent<SetUnlock>()) state->setLockOrUnlock();
    // The new skin is also chosen at once, which is why the tick moves to it.
    skins::chooseOwnedSkin(skin);
    placeTick(button);
    placeFocus(button);
    ViewBikeInImgView(skin);
    ui::show(popupNewBike);
    logSkinEvent("unlock_random_skin", skin);
}

MOTOFLIP_COMPONENT(ShopController, FIELD(panelSkinVideo), FIELD(panelSkinCoin), FIELD(panelSkinPremium),
                   FIELD(btRescueKin), FIELD(btCoinSkin), FIELD(btPremiumSkin), FIELD(spriteBlue), FIELD(spriteYellow),
                   FIELD(tabXOpen), FIELD(tabXClosed), FIELD(listBtSkinVideo), FIELD(listBikeView), FIELD(imgViewBike),
                   FIELD(imgViewBikeC), FIELD(imgViewBikeP), FIELD(focus), FIELD(imgV), FIELD(imgTry), FIELD(btGetSkin),
                   FIELD(btTrySkin), FIELD(viewTextUnlockSkin), FIELD(textUnlockSkin), FIELD(btEarnCoin),
                   FIELD(btUnlockRandom), FIELD(textCoinNomal), FIELD(textEarnCoin), FIELD(textCoinUnlockSkin),
                   FIELD(popupNewBike), FIELD(tickOffset), FIELD(trialBelow), FIELD(levelUnlockSkin), FIELD(lvUS),
                   FIELD(index), FIELD(coin_earn_video), FIELD(coin_random_unlock), FIELD(indexST),
                   OPERATION(OpenShop), OPERATION(OnShop), OPERATION(OpenSkinVideo), OPERATION(OpenSkinCoin),
                   OPERATION(OpenSkinPremium), OPERATION(SetupSkinVideo), OPERATION(SetupSkinCoin),
                   OPERATION(SetupSkinPremium), OPERATION(ViewBikeInImgView), OPERATION(openBtTrySkin),
                   OPERATION(GetSkin), OPERATION(ActionGetSkin), OPERATION(TrySkin), OPERATION(ActionTrySkin),
                   OPERATION(EarnCoin), OPERATION(ActionEarnCoin), OPERATION(UnlockRandom));

}  // namespace game
