/*
 * Runs the start screen: it takes the player from launch into a level or the menus, opens and
 * closes the panels, and pays coins earned by video. Levels start by storing the number in
 * Data::levelSelected and then loading the gameplay scene, so that order matters. Loading bars,
 * the coin count-up and the banner are tweens or sequences that outlast the call that began them,
 * and their callbacks reach the screen through a Ref. pendingEarnCoins_ tracks coins promised but
 * not yet in the balance, and notMove marks the banner as busy.
 */
#include "game/menus/StartController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/analytics/EventController.h"
#include "game/config/RemoteConfig.h"
#include "game/menus/MenuActions.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/SkinIndex.h"
#include "game/session/LevelRecords.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<StartController> StartController::instance;
// When true, loadStart goes straight into gameplay and keeps the level already held in
// Data::levelSelected.
bool StartController::playLevelAtLaunch = false;
bool StartController::devTools = false;

namespace {
constexpr int kGameplayScene = 1;
constexpr const char* kStartScene = "Start";
// Values of Data::backToSelectLv, which tells start which panel to reopen; 0 asks for none.
constexpr int kBackToLevelList = 1, kBackToShop = 2;
constexpr float kNarrowScreen = 1.6f;  // width / height at or below which the canvas keeps the width
// The bar starts slightly filled, and fillBar returns it here after a launch.
constexpr float kBarStart = 0.022f;
constexpr float kLaunchBarSeconds = 4, kPlayBarSeconds = 2;
constexpr int kCoinCountStep = 20;
constexpr float kBannerDownSeconds = 1.2f, kBannerShownSeconds = 1, kBannerUpSeconds = 1;
constexpr int kTestCoins = 60000, kTestLevels = 70;
constexpr const char* kVideoPlace = "screen_start";

// Child by position of a level button, if it has that many.
engine::Object* child(const engine::Object& button, size_t index) {
    const auto& children = button.children();
    return index < children.size() ? children[index] : nullptr;
}

// Lowers the case of text but not of prefix, so the prefix must be given in lower case. A text
// shorter than the prefix does not match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

void StartController::awake() {
    instance = this;
    const engine::Vec2 screen = world().module<engine::UiModule>().windowSize();
    // A window without height gives 0 and so counts as narrow. 1280 by 800 is exactly 1.6 and
    // keeps the width; 1920 by 1080 is about 1.78 and does not.
    ratioScreen = screen.y > 0 ? screen.x / screen.y : 0;
    widthL = ratioScreen <= kNarrowScreen;
    if (widthL)
        if (engine::Canvas* canvas = canvasMainStart.get()) canvas->setMatch(0);
    // Taken before the banner first moves, as waitUp slides it back to this height.
    if (engine::UiRect* banner = popupError.get()) bannerRest_ = banner->anchoredPosition.y;
}

void StartController::start() {
    UpdateCoin();
    // A request to reopen a panel counts once: both branches set it back to 0, or the panel would
    // open again on the next visit.
    const int back = Data::backToSelectLv();
    if (back == kBackToLevelList) {
        openPopupLevel();
        Data::backToSelectLv(0);
    } else if (back == kBackToShop) {
        Data::backToSelectLv(0);
        BtOnShop();
    }
    Data::countRevive(0);
    const auto table = readStoredRecord<DataCoinLC>(Data::Coin_levelcomplete(), DataKeyname::coin_levelcomplete);
    // Without a readable table the record's built-in amount is used, so the label and the later
    // payment agree.
    coin_earn_video = table ? table->coin_earn_to_video : DataCoinLC{}.coin_earn_to_video;
    ui::setText(textCoinEarnCoin, std::to_string(coin_earn_video));
    ui::show(btOpenTool, devTools);
    showHeroBike();
}

void StartController::showHeroBike() {
    engine::Object* anchor = heroBike.get();
    if (!anchor) return;
    const auto trial = skinIndexFromText(Data::nameSkinTry());
    const auto chosen = skinIndexFromText(Data::nameBike());
    // A skin on trial comes before the chosen one, and skin 0 stands in when neither name gives an
    // index.
    const int skin = trial ? *trial : chosen ? *chosen : 0;
    // The old look is removed even if the new index has no prefab; the anchor then stays without
    // one.
    if (engine::Object* old = heroLook_.get()) engine::destroy(old);
    heroLook_.reset();
    if (static_cast<size_t>(skin) < listBikeLook.size())
        heroLook_ = world().instantiate(listBikeLook[static_cast<size_t>(skin)], anchor);
}

// Pays whatever is still owed when the scene goes before a count-up ends.
void StartController::onDestroy() { payEarnedCoins(pendingEarnCoins_); }

// ---- launch ----

void StartController::loadStart() {
    // The stored flag is true once a launch has been seen, hence the negation. It is set at once,
    // so a launch broken off later still counts as the first.
    const bool firstLaunch = !Data::firstTimeInStart();
    if (firstLaunch) Data::firstTimeInStart(true);
    // The very first launch plays at once (so does a launch asked to play a given level).
    if (firstLaunch || playLevelAtLaunch) {
        startSequence(waitFirstLaunch());
        return;
    }
    ui::show(panelLoading);
    // An ordinary launch just fills the bar and then uncovers the menu.
    fillBar(kLaunchBarSeconds, false);
}

engine::Sequence StartController::waitFirstLaunch() {
    // Worked out again from playLevelAtLaunch, so a launch asked to play a given level counts as
    // not first here, even on a new install, and its selected level is kept.
    const bool firstLaunch = !playLevelAtLaunch;
    ui::show(panelLoading);
    if (engine::UiSlider* bar = sliderLoadding.get()) bar->setValue(kBarStart);
    // The copy below must hold the fetched values (the level order above all), so it waits for
    // the fetch to settle, for a bounded time: offline it copies the built-in values.
    const double until = engine::Time::realtimeSinceStartup() + maxWaitRemoteSeconds;
    // Ends when the fetch settles, the time is up or the RemoteConfig object is gone; the last is
    // checked each frame because the wait spans many.
    while (RemoteConfig::instance && !RemoteConfig::instance->fetchSettled() &&
           engine::Time::realtimeSinceStartup() < until)
        co_await engine::nextFrame();
    if (RemoteConfig* remote = RemoteConfig::instance.get()) remote->SaveDataConfig();
    // A first launch starts at the highest unlocked level. This and the saved configuration have
    // to be in place before the scene changes.
    if (firstLaunch) Data::levelSelected(Data::levelUnlock());
    world().loadScene(kGameplayScene);
}

void StartController::fillBar(float seconds, bool thenPlay) {
    // The bar is optional: without one the tween still runs its time, so the scene load or the
    // hiding of the panel still happens.
    engine::UiSlider* bar = sliderLoadding.get();
    if (bar) bar->setValue(kBarStart);
    const engine::Ref<engine::UiSlider> barRef(bar);
    const engine::Ref<StartController> self(this);
    engine::tween::value(this, kBarStart, 1, seconds,
                         [barRef](float v) {
                             if (engine::UiSlider* b = barRef.get()) b->setValue(v);
                         })
        .ease(engine::Ease::InOutSine)
        .onComplete([self, barRef, thenPlay] {
            StartController* start = self.get();
            if (!start) return;
            // The loading panel is left up on this path, so that it covers the menu until the
            // gameplay scene replaces it.
            if (thenPlay) {
                start->world().loadScene(kGameplayScene);
                return;
            }
            ui::hide(start->panelLoading);
            if (engine::UiSlider* b = barRef.get()) b->setValue(kBarStart);
        });
}

void StartController::AutoRunGame() {
    // Shares its flag with loadStart, so whichever runs first uses up the automatic start.
    if (Data::firstTimeInStart()) return;
    // Set before the checks below, so a player who has already opened a panel is not sent into a
    // level by a later call either.
    Data::firstTimeInStart(true);
    if (world().sceneName() != kStartScene) return;
    if (ui::isShown(popupLevel) || ui::isShown(panelSetting) || ui::isShown(panelShop) ||
        ui::isShown(popupOpenEarnCoin))
        return;
    // The level must be chosen before loadS, whose bar ends by loading the gameplay scene without
    // setting one.
    Data::levelSelected(Data::levelUnlock());
    ui::show(panelLoading);
    loadS();
}

void StartController::loadS() {
    if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue("loading_start");
    fillBar(kPlayBarSeconds, true);
}

// ---- starting a level ----

void StartController::playLevel(int level) {
    // loadScene takes just the scene number, so the level is handed over through Data.
    Data::levelSelected(level);
    world().loadScene(kGameplayScene);
}

void StartController::btStart() {
    menu::playClick();
    // The level list opens when the session number is not 1 and the Live_game_strem flag is off;
    // otherwise the highest unlocked level starts directly.
    if (Data::session() != 1 && !Data::Live_game_strem()) openPopupLevel();
    else playLevel(Data::levelUnlock());
}

void StartController::btNext() {
    menu::playClick();
    playLevel(Data::levelUnlock());
}

void StartController::btSelectLevel(int Level) {
    menu::playClick();
    Data::levelSelected(Level);
    if (Level > Data::levelUnlock()) return;  // locked: its number stays chosen, nothing more
    // Taken right before the load and after the check above, so a tap on a locked level leaves the
    // stored time alone.
    Data::timeLoading(static_cast<float>(engine::Time::realtimeSinceStartup()));
    world().loadScene(kGameplayScene);
}

// ---- the level list ----

void StartController::openPopupLevel() {
    ui::show(popupLevel);
    const int buttons = static_cast<int>(ListBtSelectLevel.size());
    int unlocked = Data::levelUnlock();
    if (unlocked > buttons) {
        // Past the last level (every level is open): the last button is the highest one.
        unlocked = buttons;
        // The lowered number is stored too, so btNext and btStart also stay within the levels that
        // have buttons.
        Data::levelUnlock(unlocked);
    }
    for (int i = 0; i < buttons; ++i) {
        engine::Object* button = ListBtSelectLevel[static_cast<size_t>(i)].get();
        if (!button) continue;
        engine::Object* open = child(*button, 1);
        engine::Object* lock = child(*button, 2);
        // Both children are needed to show either state; a button without them is left as it is
        // and the rest are still set up.
        if (!open || !lock) {
            engine::log::error("level list: button '", button->name,
                               "' expects children 1 (shown when unlocked) and 2 (the lock); skipped");
            continue;
        }
        // Levels count from 1 and buttons from 0: with 3 levels unlocked, buttons 0, 1 and 2 are
        // open.
        const bool isUnlocked = i < unlocked;
        open->setActive(isUnlocked);
        // The lock is only ever hidden here; on a locked button it stays as the content has it.
        if (isUnlocked) lock->setActive(false);
    }
    countStar = 0;
    // Summed afresh on each opening, over unlocked levels only. The total shown is three stars a
    // button, so 70 buttons give "/210".
    for (int level = 1; level <= unlocked; ++level) countStar += Data::GetSaveStarLevel(level);
    ui::setText(textStar, engine::concat(countStar, "/", buttons * 3));
}

void StartController::btBack() {
    menu::playClick();
    ui::hide(popupLevel);
}

// ---- panels ----

void StartController::BtOnShop() {
    menu::playClick();
    ui::show(panelShop);
}

void StartController::BtOffShop() {
    ui::hide(panelShop);
    // Coins and the ridden or tried skin may have changed in the shop, so both are read again on
    // leaving it.
    UpdateCoin();
    showHeroBike();
}

void StartController::OnShopInSelectLevel() {
    ui::hide(popupLevel);
    ui::show(panelShop);
}

void StartController::Setting() {
    menu::playClick();
    ui::show(panelSetting);
}

void StartController::offSetting() {
    ui::hide(panelSetting);
    menu::playClick();
}

void StartController::OpenPopupSpin() { ui::show(popupSpin); }

void StartController::btOpenPopupEarnCoin() { ui::show(popupOpenEarnCoin); }

void StartController::ClosePopupEarnCoin() { ui::hide(popupOpenEarnCoin); }

void StartController::BtOpenURL(const std::string& url) { engine::links::open(url); }

void StartController::BtOpenURL_Tarvo(const std::string& url) {
    engine::links::open(url);
    if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue("click_on_tarvo");
}

void StartController::OpenTool() {
    // The button is merely hidden without devTools, so the operation checks for itself as well.
    if (!devTools) {
        engine::log::error("start screen: the test panel opens only with MOTOFLIP_DEV_TOOLS=1");
        return;
    }
    ui::show(panelToolTest);
}

void StartController::CloseTool() { ui::hide(panelToolTest); }

void StartController::AddCoinT() {
    // Changes the balance directly, without the count-up or the owed amount used for videos.
    Data::countCoin(Data::countCoin() + kTestCoins);
    UpdateCoin();
}

void StartController::UnlockLevel() { Data::levelUnlock(kTestLevels); }

std::vector<const engine::Object*> StartController::openPanels() const {
    std::vector<const engine::Object*> open;
    const engine::Canvas* canvas = canvasMainStart.get();
    // Checked once for the canvas, so that activeSelf is enough for its children below. A missing
    // or inactive canvas gives an empty list.
    if (!canvas || !canvas->object().activeInHierarchy()) return open;
    // Looks at direct children only; a panel nested deeper is not reported. An object already
    // marked destroyed may still be among them and is left out.
    for (const engine::Object* o : canvas->object().children())
        if (o->activeSelf() && !o->isDestroyed() && (startsWithNoCase(o->name, "panel") || startsWithNoCase(o->name, "popup")))
            open.push_back(o);
    return open;
}

// ---- coins ----

void StartController::UpdateCoin() { ui::setText(textCoin, std::to_string(Data::countCoin())); }

void StartController::btWatchVideoToEarnCoin() {
    menu::playClick();
    // The offer closes before the video is asked for, so the no-video banner is not shown behind
    // it.
    ui::hide(popupOpenEarnCoin);
    const engine::Ref<StartController> self(this);
    menu::offerVideo(
        kVideoPlace, "earn_coin",
        [self] {
            if (StartController* start = self.get()) start->ActionAfterVideoEarnCoin();
        },
        [this] { PopupErrorDown(); });
}

void StartController::ActionAfterVideoEarnCoin() {
    // Owed until the count-up ends; paid at once if the scene goes first.
    pendingEarnCoins_ += coin_earn_video;
    // The amount is added to pendingEarnCoins_ before this starts, because payEarnedCoins pays no
    // more than is owed.
    startSequence(waitUpdateCoin(coin_earn_video));
}

engine::Sequence StartController::waitUpdateCoin(int amount) {
    menu::playCoin();
    // The stored balance stays at this value during the count-up; only the label runs ahead. step
    // must be above 0, or the loop would not end.
    const int from = Data::countCoin();
    const int step = menu::countStep(amount, kCoinCountStep);
    for (int shown = from; shown <= from + amount; shown += step) {
        ui::setText(textCoin, std::to_string(shown));
        co_await engine::wait(menu::kCountStepWait);
    }
    payEarnedCoins(amount);
}

void StartController::payEarnedCoins(int amount) {
    // Limits a payment to what is still owed, so that the count-up and onDestroy cannot both pay
    // the same coins. With two videos of 100 owed, the first count-up pays 100 and leaves 100; if
    // the scene then goes, onDestroy pays that rest.
    amount = std::min(amount, pendingEarnCoins_);
    if (amount <= 0) return;
    pendingEarnCoins_ -= amount;
    Data::countCoin(Data::countCoin() + amount);
}

// ---- the no-video banner ----

void StartController::PopupErrorDown() {
    // One banner run at a time: notMove stays true until the way up has ended, as a second tween
    // would pull the same position about.
    if (notMove) return;
    engine::UiRect* banner = popupError.get();
    // Tested before notMove is set; the other way round, a missing banner would leave it true for
    // good.
    if (!banner) return;
    notMove = true;
    const float from = banner->anchoredPosition.y;
    const engine::Ref<engine::UiRect> rect(banner);
    const engine::Ref<StartController> self(this);
    engine::tween::value(this, from, 0, kBannerDownSeconds,
                         [rect](float y) {
                             if (engine::UiRect* r = rect.get()) r->anchoredPosition.y = y;
                         })
        .ease(engine::Ease::OutBack)
        .onComplete([self] {
            // The way up is chained to the end of the way down, so the pause counts from when the
            // banner is fully out.
            if (StartController* start = self.get()) start->startSequence(start->waitUp());
        });
}

engine::Sequence StartController::waitUp() {
    // The pause and the way up run on real time, so a changed game speed does not hold the banner
    // out.
    co_await engine::waitRealtime(kBannerShownSeconds);
    const engine::Ref<engine::UiRect> rect = popupError;
    const engine::Ref<StartController> self(this);
    // Starts from where the banner is now rather than an assumed 0, which avoids a jump.
    const float from = rect ? rect->anchoredPosition.y : 0;
    engine::tween::value(this, from, bannerRest_, kBannerUpSeconds,
                         [rect](float y) {
                             if (engine::UiRect* r = rect.get()) r->anchoredPosition.y = y;
                         })
        .ease(engine::Ease::OutBack)
        .realtime()
        .onComplete([self] {
            // Frees the banner for the next call; this is the only place where notMove returns to
            // false.
            if (StartController* start = self.get()) start->notMove = false;
        });
}

// bannerRest_, heroLook_ and pendingEarnCoins_ are not listed: the class sets them itself while
// running.
MOTOFLIP_COMPONENT(StartController, FIELD(canvasMainStart), FIELD(popupLevel), FIELD(panelLoading), FIELD(panelSetting),
                   FIELD(popupOpenEarnCoin), FIELD(panelShop), FIELD(popupSpin), FIELD(sliderLoadding),
                   FIELD(ListBtSelectLevel), FIELD(imgStartDefault), FIELD(imgStartAfter), FIELD(textStar),
                   FIELD(textCoin), FIELD(textCoinEarnCoin), FIELD(popupError), FIELD(countStar),
                   FIELD(coin_earn_video), FIELD(panelToolTest), FIELD(btOpenTool), FIELD(listSpriteBT), FIELD(heroBike), FIELD(listBikeLook),
                   FIELD(ratioScreen), FIELD(widthL), FIELD(notMove), FIELD(maxWaitRemoteSeconds),
                   OPERATION(loadStart), OPERATION(btStart), OPERATION(btNext), OPERATION(btBack),
                   OPERATION(btSelectLevel), OPERATION(BtOnShop), OPERATION(BtOffShop), OPERATION(OnShopInSelectLevel),
                   OPERATION(Setting), OPERATION(offSetting), OPERATION(OpenPopupSpin), OPERATION(btOpenPopupEarnCoin),
                   OPERATION(ClosePopupEarnCoin), OPERATION(btWatchVideoToEarnCoin), OPERATION(BtOpenURL),
                   OPERATION(BtOpenURL_Tarvo), OPERATION(OpenTool), OPERATION(CloseTool), OPERATION(AddCoinT),
                   OPERATION(UnlockLevel), OPERATION(PopupErrorDown), OPERATION(UpdateCoin), OPERATION(openPopupLevel),
                   OPERATION(AutoRunGame), OPERATION(loadS), OPERATION(ActionAfterVideoEarnCoin));

}  // namespace game
