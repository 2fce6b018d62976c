/*
 * Draws a weighted prize, plays a wheel animation that ends on it, pays it out, and keeps the
 * countdown to the next free turn. StartedSpin fixes rewardId and angleStop before anything moves;
 * update then advances LuckySpinRotation by one step a frame until it calls OnSpinCompleted, which
 * pays through ShowReward. The flags rotate, rotationEffectBegin and rotationRoundEnd hold the
 * phase of the motion between frames. The skin slots live both in the stored ListDataBikeSpin and
 * in the three indexBike fields, so a change to a slot has to reach both. timeStop is the
 * remaining wait, stored with the closing time by saveCountdown and reduced by the time away in
 * onEnable.
 */
#include "game/menus/SpinPopup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiText.h"
#include "game/menus/LocalClock.h"
#include "game/menus/MenuActions.h"
#include "game/menus/SpinRecords.h"
#include "game/menus/StartController.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinOperations.h"
#include "game/session/LevelRecords.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<SpinPopup> SpinPopup::instance;

namespace {
constexpr int kSegments = 6;
// The speed-up phase lasts until rotationAngle reaches this many degrees.
constexpr float kAccelerationAngle = 120;
// Floor for the step while slowing down. The computed step shrinks towards 0 near the target, so
// without a floor the wheel would creep and take very long to finish.
constexpr float kSlowestStep = 0.1f;
constexpr const char* kVideoPlace = "popup_spin";

// A label may carry either kind of text component, so both are tried; a missing label is skipped.
void setLabel(engine::Object* label, const std::string& text) {
    if (!label) return;
    if (auto* t = label->getComponent<engine::TextRenderer>()) t->text = text;
    if (auto* t = label->getComponent<engine::UiText>()) t->setText(text);
}
}  // namespace

void SpinPopup::awake() {
    instance = this;
    readConfiguration();
}

// Replaces the built-in weights and coin amounts with the stored ones. Without a readable record
// the fields stay as they are.
void SpinPopup::readConfiguration() {
    const std::string text = Data::Config_spin();
    const auto config = readStoredRecord<listDataSpin>(text, DataKeyname::config_spin);
    if (!config) return;
    const auto& spin = config->Spin;
    // In this order, stopping at the first entry that is missing.
    constexpr int kCoinEntries[] = {1, 3, 5};
    // Growing or cutting to the exact sizes first makes the indexed writes below valid whatever
    // the lists held before.
    coinRewards.resize(3);
    percentRewards.resize(kSegments);
    bool complete = true;
    // Entries count from 0, so the amounts come from the second, fourth and sixth entries. With
    // four entries, amounts 0 and 1 are taken, then entry 5 is missing and the weights are not
    // read at all.
    for (int i = 0; i < 3 && complete; ++i) {
        const size_t entry = static_cast<size_t>(kCoinEntries[i]);
        if (entry >= spin.size()) complete = false;
        else coinRewards[static_cast<size_t>(i)] = spin[entry].coinRewards;
    }
    for (int i = 0; i < kSegments && complete; ++i) {
        if (static_cast<size_t>(i) >= spin.size()) complete = false;
        else percentRewards[static_cast<size_t>(i)] = spin[static_cast<size_t>(i)].percentRewards;
    }
    if (!complete) {
        engine::log::error("lucky wheel: config_spin holds ", spin.size(),
                           " entries, expected 6; the built-in values stay for the rest");
        return;
    }
    for (size_t i = 0; i < txtCoinRewards.size() && i < coinRewards.size(); ++i)
        setLabel(txtCoinRewards[i].get(), engine::concat("+", coinRewards[i]));
}

// ---- opening ----

void SpinPopup::onEnable() {
    // The first opening ever grants a free turn without looking at stored times, and marks itself
    // so that later openings take the other branch.
    if (!Data::firstOpenSpin()) {
        Data::firstOpenSpin(true);
        isFreeTurn = true;
        ui::setText(textTimer, timerText(0));
    } else {
        timeStop = Data::secondsQuitSpin();
        engine::log::info("open spin");
        const std::string closed = Data::getRawString(DataKeyname::dateQuit, "");
        // Only a closing time earlier than now counts; anything else counts nothing (a stale
        // count from an earlier opening would give the time again).
        secondsQuit = 0;
        if (!closed.empty()) {
            const auto then = localclock::parse(closed);
            const std::time_t present = localclock::now();
            if (!then)
                engine::log::error("lucky wheel: key '", DataKeyname::dateQuit, "' holds '", closed.substr(0, 40),
                                   "', expected a local time yyyy-MM-dd HH:mm:ss; counting no time away");
            else if (present > *then) {
                // The difference is a double and may exceed an int after a very long absence, so
                // it is capped before the conversion.
                const double away = std::difftime(present, *then);
                secondsQuit = away >= INT_MAX ? INT_MAX : static_cast<int>(away);
                engine::log::info("quit for ", secondsQuit, " seconds");
            }
            // Cleared once read, so that the same absence is not subtracted twice.
            Data::setRawString(DataKeyname::dateQuit, "");
        }
        // With 5000 seconds left at closing and 1200 away, 3800 remain; with 6000 away the result
        // is 0 and the turn is free.
        timeStop = secondsQuit >= timeStop ? 0 : timeStop - secondsQuit;
        if (timeStop <= 0) {
            ui::setText(textTimer, timerText(0));
            isFreeTurn = true;
        } else {
            startCountdown();
        }
    }
    ui::setText(textCoinNomal, std::to_string(Data::countCoin()));

    const ListDataBike skins = ListDataBike::load();
    const ListDataBikeSpin wheel = ListDataBikeSpin::load();
    // A skin on the wheel may have become owned since the last opening, so its slot is drawn
    // again. AddBikeToSpin stores its result, which is why the slots are loaded once more below
    // instead of being taken from this copy.
    for (int k = 0; k < ListDataBikeSpin::kSlots; ++k)
        if (skins.bike[static_cast<size_t>(wheel.bike[static_cast<size_t>(k)].index)].Unlock) AddBikeToSpin(k);
    const ListDataBikeSpin now = ListDataBikeSpin::load();
    for (int k = 0; k < ListDataBikeSpin::kSlots; ++k) {
        slotField(k) = now.bike[static_cast<size_t>(k)].index;
        showSlot(k, slotField(k));
    }
}

// Maps slots 0, 1 and 2 to their fields by reference, so callers can assign through it. Other
// values fall to indexBike3; callers must pass a valid slot.
int& SpinPopup::slotField(int slot) { return slot == 0 ? indexBike1 : slot == 1 ? indexBike2 : indexBike3; }

void SpinPopup::showSlot(int slot, int skin) {
    if (slot < 0 || static_cast<size_t>(slot) >= viewBike.size()) return;
    engine::Object* anchor = viewBike[static_cast<size_t>(slot)].get();
    // The checks come before the old picture is removed, so a skin without a prefab leaves the
    // slot showing what it had.
    if (!anchor || skin < 0 || static_cast<size_t>(skin) >= listImgBike.size()) return;
    for (engine::Object* old : anchor->children()) engine::destroy(old);
    world().instantiate(listImgBike[static_cast<size_t>(skin)], anchor);
}

// Puts a random locked skin that is in none of the three slot fields into the slot, then updates
// the record, the picture and the field together.
void SpinPopup::AddBikeToSpin(int slot) {
    const ListDataBike skins = ListDataBike::load();
    engine::log::info("==== ", skins.bike.size());
    listAdd.clear();
    for (int i = 0; i < static_cast<int>(skins.bike.size()); ++i)
        if (!skins.bike[static_cast<size_t>(i)].Unlock && i != indexBike1 && i != indexBike2 && i != indexBike3)
            listAdd.push_back(i);
    if (listAdd.size() < 2) return;  // too few left: the slot keeps its skin
    const int skin = listAdd[static_cast<size_t>(world().random().range(0, static_cast<int>(listAdd.size())))];
    ListDataBikeSpin wheel = ListDataBikeSpin::load();
    wheel.bike[static_cast<size_t>(slot)].index = skin;
    ListDataBikeSpin::save(wheel);
    showSlot(slot, skin);
    slotField(slot) = skin;
}

// ---- spinning ----

void SpinPopup::BtSpin() {
    // A free turn starts at once. Otherwise the spin starts from the video's callback, which holds
    // a Ref rather than a bare pointer because the popup may be gone by the time it runs.
    if (isFreeTurn) {
        StartedSpin();
        return;
    }
    const engine::Ref<SpinPopup> self(this);
    menu::offerVideo(
        kVideoPlace, "_", [self] { if (SpinPopup* s = self.get()) s->FreeSpin(); },
        [] {
            if (StartController* start = StartController::instance.get()) start->PopupErrorDown();
        });
}

void SpinPopup::FreeSpin() { StartedSpin(); }

void SpinPopup::StartedSpin() {
    // Ignores a call during a spin; a new draw would change rewardId and angleStop under a moving
    // wheel.
    if (rotate) return;
    // Written as a negation so that NaN is caught too. At speed 0 the return to zero in
    // LuckySpinRotation would never end.
    if (!(rotationSpeed > 0)) {
        engine::log::error("lucky wheel: rotationSpeed is ", rotationSpeed, ", expected degrees per frame above 0; using 100");
        rotationSpeed = 100;
    }
    CheckHasReward(world().random().value());
    ui::setClickable(btnFree, false);
    rotate = true;
}

// Walks the weights, taking each off x until x falls inside one. With six weights of 10 and x =
// 25, x becomes 15, then 5, which is below 10, so the index is 2. A weight of 0 is passed over,
// since x is then never below it.
int SpinPopup::ChooseRandom(const std::vector<float>& weights, float x) {
    const int count = static_cast<int>(weights.size());
    for (int i = 0; i < count; ++i) {
        if (x < weights[static_cast<size_t>(i)]) return i;
        x -= weights[static_cast<size_t>(i)];
    }
    // Reached when x equals the sum or rounding leaves a remainder, and when all weights are 0;
    // the last segment is taken. An empty list gives -1.
    return count - 1;
}

void SpinPopup::CheckHasReward(float u) {
    float total = 0;
    for (float w : percentRewards) total += w;
    // Rewards count from 1. With the default weights, u = 0.42 gives x = 25.2, index 2 and reward
    // 3, which pays the second coin amount.
    rewardId = ChooseRandom(percentRewards, u * total) + 1;
    // Wraps the reward when fewer segments are configured than there are weights; the test against
    // 0 avoids a division by zero. With six segments and six weights nothing changes.
    if (configCountId != 0 && rewardId > configCountId) rewardId %= configCountId;
    SetAngleStop();
}

void SpinPopup::SetAngleStop() {
    if (configCountId <= 0) {
        engine::log::error("lucky wheel: configCountId is ", configCountId, ", expected the number of segments; using 6");
        configCountId = kSegments;
    }
    // The division is between integers, as for segment in LuckySpinRotation. Both must round
    // alike, because the slow-down relies on angleStop and the distance to travel adding up to
    // whole turns.
    angleStop = static_cast<float>(360 / configCountId * rewardId);
}

float SpinPopup::wheelAngle() const {
    const engine::Object* wheel = targetTranform.get();
    if (!wheel) return 0;
    // fmod keeps the sign of its input, so a stored rotation of -90 gives -90 here and 270 after
    // the correction.
    float a = std::fmod(wheel->transform().localRotation(), 360.0f);
    if (a < 0) a += 360;
    return a;
}

void SpinPopup::turn(float degrees) {
    engine::Object* wheel = targetTranform.get();
    if (!wheel) return;
    // Kept within a turn, so that the return to zero lands on exactly 0.
    float a = wheelAngle() - degrees;
    // A tiny negative angle plus 360 can round to exactly 360, which the last test turns into 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    if (a >= 360) a = 0;
    wheel->transform().setLocalRotation(a);
}

void SpinPopup::update() {
    // The step does not depend on elapsed time, so a spin lasts a number of frames, not of
    // seconds.
    if (rotate) LuckySpinRotation();
    // Set each frame, so the label follows isFreeTurn when the countdown ends or a free turn is
    // spent, with no call from there.
    ui::show(videoLabel, !isFreeTurn);
}

bool SpinPopup::LuckySpinRotation() {
    if (!rotationEffectBegin) {
        if (rotationAngle < kAccelerationAngle) {
            // The step grows with the angle covered: at 60 of 120 degrees and speed 100 it is 50.
            // At angle 0 it is 0, so rotationAngle gains 1 instead, or the wheel would never
            // start.
            const float d = rotationAngle * 100 / kAccelerationAngle * rotationSpeed / 100;
            turn(d);
            rotationAngle += d <= 0 ? 1 : d;
            return true;
        }
        rotationEffectBegin = true;
        rotationAngle = 0;
    }
    // Optional turns at full speed; configRoundStart is 0 by default, which skips this phase.
    if (rotationRound < configRoundStart) {
        turn(rotationSpeed);
        if (rotationAngle >= 360) {
            rotationAngle = 0;
            ++rotationRound;
        } else {
            rotationAngle += rotationSpeed;
        }
        return true;
    }
    const int segment = 360 / std::max(configCountId, 1);
    if (!rotationRoundEnd) {
        // Brings the wheel back to exactly 0 before the final run. The distance computed below is
        // measured from there, so any leftover angle would shift the stopping place. The last step
        // is cut to what remains.
        const float z = wheelAngle();
        if (z > 0) {
            turn(z <= rotationSpeed ? z : rotationSpeed);
            return true;
        }
        rotationAngle = 0;
        // From here rotationRound holds degrees, not turns. For reward 2 it is 7200 - 120 = 7080;
        // going 7080 clockwise from 0 ends at 120 counter-clockwise, the same as angleStop.
        rotationRound = configRoundEnd * 360 - segment * rewardId;
        rotationRoundEnd = true;
        return true;
    }
    const float whole = static_cast<float>(configRoundEnd * 360);
    const float R = static_cast<float>(rotationRound), t = rotationAngle;
    // Done once t has reached R. The test on R also prevents a division by zero, as with one
    // closing turn and reward 6, where R is 360 - 360 = 0.
    if (angleStop >= whole - t || R <= 0) {
        // The phase state is reset before the prize is paid, so the next spin begins with the
        // speed-up again.
        rotationRound = 0;
        rotationAngle = 0;
        rotationRoundEnd = false;
        rotationEffectBegin = false;
        rotate = false;
        OnSpinCompleted();
        return false;
    }
    // Since angleStop + R equals whole, the bracket is just t and the step is rotationSpeed * (1 -
    // t / R): 100 at the start, 50 halfway with R = 7080 and t = 3540.
    float d = rotationSpeed - (angleStop - (whole - t) + R) * 100 / R * rotationSpeed / 100;
    if (d > rotationSpeed) d = rotationSpeed;
    if (d <= kSlowestStep) d = kSlowestStep;
    rotationAngle += d;
    turn(d);
    return true;
}

void SpinPopup::OnSpinCompleted() {
    ShowReward();
    ui::setClickable(btnFree, true);
    // A spin paid for by video leaves the running countdown alone; a free one starts a full wait.
    if (isFreeTurn) {
        isFreeTurn = false;
        timeStop = kFreeTurnSeconds;
        startCountdown();
    }
}

void SpinPopup::ShowReward() {
    // A prize without a configured amount pays 0 instead of reading past the list.
    auto coins = [this](size_t i) { return i < coinRewards.size() ? coinRewards[i] : 0; };
    // Skin prizes are not in slot order: rewards 2, 4 and 6 belong to slots 1, 2 and 0. Field and
    // slot number must stay paired, or the wrong slot would be refilled.
    switch (rewardId) {
        case 1: UpdateCoin(coins(0)); break;
        case 2: UnlockSkinReward(indexBike2, 1); break;
        case 3: UpdateCoin(coins(1)); break;
        case 4: UnlockSkinReward(indexBike3, 2); break;
        case 5: UpdateCoin(coins(2)); break;
        case 6: UnlockSkinReward(indexBike1, 0); break;
        default: engine::log::error("lucky wheel: reward ", rewardId, " is not on the wheel; nothing paid");
    }
}

void SpinPopup::UnlockSkinReward(int skin, int slot) {
    skins::unlockSkin(skin);
    AddBikeToSpin(slot);
}

void SpinPopup::UpdateCoin(int amount) {
    if (amount < 0) {
        engine::log::error("lucky wheel: a coin reward of ", amount, " is not a prize; nothing paid");
        amount = 0;
    }
    const int balance = Data::countCoin();
    // Compares before adding, because the sum itself could overflow; a balance too near the top
    // stops at INT_MAX. amount is not negative here, so the subtraction cannot overflow.
    const int paid = balance > INT_MAX - amount ? INT_MAX : balance + amount;
    Data::countCoin(paid);
    ui::setText(textCoinNomal, std::to_string(paid));
}

// ---- the countdown ----

std::string SpinPopup::timerText(int seconds) {
    seconds = std::max(seconds, 0);
    // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds: 01:02:05.
    const int h = seconds / 3600, m = seconds / 60 - h * 60, s = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    return text;
}

void SpinPopup::startCountdown() {
    // Two sequences at once would both lower timeStop and count twice as fast.
    stopSequence(countdown_);
    countdown_ = startSequence(stopWatch());
}

engine::Sequence SpinPopup::stopWatch() {
    for (;;) {
        if (timeStop <= 0) {
            isFreeTurn = true;
            co_return;
        }
        // Lowered before the wait, so a fresh 43200 shows 11:59:59 at once, and 00:00:00 stays up
        // for one wait before the turn becomes free.
        --timeStop;
        hour = timeStop / 3600;
        min = timeStop / 60 - hour * 60;
        sec = timeStop % 60;
        ui::setText(textTimer, timerText(timeStop));
        co_await engine::wait(1);
    }
}

// The remaining seconds and the clock time belong together: onEnable subtracts the time since the
// second from the first.
void SpinPopup::saveCountdown() {
    Data::secondsQuitSpin(timeStop);
    const std::string now = localclock::format(localclock::now());
    Data::setRawString(DataKeyname::dateQuit, now);
    engine::log::info("Spin quit");
    engine::log::info("quit at: ", now);
}

void SpinPopup::Close() {
    saveCountdown();
    object().setActive(false);
    // The menu behind shows the balance the wheel paid into.
    if (StartController* start = StartController::instance.get()) start->UpdateCoin();
}

void SpinPopup::onApplicationQuit() {
    // A closed popup has already stored its pair in Close, dated when it closed, so only an open
    // one saves here.
    if (isActiveAndEnabled()) saveCountdown();
}

// listAdd is not listed: it is scratch that AddBikeToSpin clears and refills.
MOTOFLIP_COMPONENT(SpinPopup, FIELD(targetTranform), FIELD(btnFree), FIELD(textCoinNomal), FIELD(textTimer),
                   FIELD(txtCoinRewards), FIELD(timeStop), FIELD(rotate), FIELD(rotationRoundEnd),
                   FIELD(rotationEffectBegin), FIELD(rotationAngle), FIELD(rotationSpeed), FIELD(rewardId),
                   FIELD(rotationRound), FIELD(configCountId), FIELD(configRoundStart), FIELD(configRoundEnd),
                   FIELD(angleStop), FIELD(percentRewards), FIELD(coinRewards), FIELD(isFreeTurn), FIELD(listImgBike),
                   FIELD(viewBike), FIELD(indexBike1), FIELD(indexBike2), FIELD(indexBike3), FIELD(sec), FIELD(min),
                   FIELD(hour), FIELD(secondsQuit), FIELD(videoLabel), OPERATION(BtSpin), OPERATION(FreeSpin), OPERATION(StartedSpin),
                   OPERATION(Close), OPERATION(SetAngleStop), OPERATION(OnSpinCompleted), OPERATION(ShowReward),
                   OPERATION(AddBikeToSpin));

}  // namespace game
