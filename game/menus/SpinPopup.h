#pragma once
// The lucky wheel, a popup of the start scene: six segments, three of coins and three of skins
// the player does not own. One spin every 12 hours is free, any other for a rewarded video. The
// outcome is drawn by weight first; then the wheel speeds up, turns about twenty times while it
// slows down (a fixed angle per frame) and stops on the drawn segment, which pays. The countdown
// to the next free spin carries over closing the popup and quitting the app.
//
// Content (on the popup object; wired by id):
//   targetTranform   object   the wheel, below a UiView; segment r is drawn at 90 - 60 r degrees
//                             so that a turn of 60 r (counter-clockwise) brings it under the
//                             pointer at the top
//   btnFree          object with a UiButton: the spin button
//   textCoinNomal, textTimer   UiText
//   txtCoinRewards   [object] the three coin labels (a TextRenderer or UiText each)
//   listImgBike      [prefab] the 18 skins' pictures (looks drawn inside the wheel's view)
//   viewBike         [object] the three skin slots on the wheel (their child is the picture)
//   videoLabel       object   on the spin button while the next spin takes a video
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace engine {
class UiText;
}

namespace game {

class SpinPopup : public engine::Component {
public:
    static engine::Ref<SpinPopup> instance;
    static constexpr int kFreeTurnSeconds = 43200;

    engine::Ref<engine::Object> targetTranform;
    engine::Ref<engine::Object> btnFree;
    engine::Ref<engine::UiText> textCoinNomal, textTimer;
    std::vector<engine::Ref<engine::Object>> txtCoinRewards;
    int timeStop = kFreeTurnSeconds;
    bool rotate = false;
    bool rotationRoundEnd = false;
    bool rotationEffectBegin = false;
    float rotationAngle = 0;
    float rotationSpeed = 100;
    int rewardId = 1;
    int rotationRound = 0;
    int configCountId = 6;
    int configRoundStart = 0;
    int configRoundEnd = 20;
    float angleStop = 0;
    std::vector<float> percentRewards{10, 10, 10, 10, 10, 10};
    std::vector<int> coinRewards{100, 250, 1000};
    bool isFreeTurn = false;
    std::vector<engine::PrefabRef> listImgBike;
    std::vector<engine::Ref<engine::Object>> viewBike;
    int indexBike1 = 0, indexBike2 = 0, indexBike3 = 0;
    std::vector<int> listAdd;
    int sec = 0, min = 0, hour = 0;
    int secondsQuit = 0;
    engine::Ref<engine::Object> videoLabel;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onApplicationQuit() override;

    void BtSpin();
    void FreeSpin();
    void StartedSpin();
    void Close();

    // The weighted draw: the index (0 to 5) that x falls in, x from 0 to the sum of the weights.
    static int ChooseRandom(const std::vector<float>& weights, float x);
    // Draws the outcome with u (uniform in [0, 1]) and sets rewardId and angleStop.
    void CheckHasReward(float u);
    void SetAngleStop();
    // One frame of the wheel's motion; false once the spin is over (it has then been completed).
    bool LuckySpinRotation();
    void OnSpinCompleted();
    void ShowReward();
    void UnlockSkinReward(int skin, int slot);
    void UpdateCoin(int amount);
    void AddBikeToSpin(int slot);

    // The wheel's turn, 0 to 360 degrees counter-clockwise.
    float wheelAngle() const;
    static std::string timerText(int seconds);

private:
    void readConfiguration();
    void turn(float degrees);  // clockwise
    void showSlot(int slot, int skin);
    int& slotField(int slot);
    void saveCountdown();
    void startCountdown();
    engine::Sequence stopWatch();
    engine::SequenceHandle countdown_;
};

}  // namespace game
