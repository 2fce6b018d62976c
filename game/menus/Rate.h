#pragma once
// The rating popup: one to five stars (five preselected); a submit of four or five stars opens
// the game's page in the store. In the start scene it comes from the settings; in the gameplay
// scene the finish offers it, and both its buttons go on to the finish panel.
//
// Content (on the popup): listRateButtons [object] the star buttons in order, each bound to
// OnRateTapped with its position 0..4 and showing its picture in its UiImage; ratedStar and
// defaultStar the lit and unlit pictures. Buttons bind btSubmit and btLate.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class Rate : public engine::Component {
public:
    static constexpr const char* kStorePage = "market://details?id=";
    // The app's identifier in the stores; set once at start-up.
    static std::string appIdentifier;

    int star = 4;
    std::vector<engine::Ref<engine::Object>> listRateButtons;
    std::string ratedStar = "Sprites/star", defaultStar = "Sprites/star_empty";

    void onEnable() override;

    void OnRateTapped(int index);
    void UpdateRateButtons(int position);
    void btSubmit();
    void btLate();
};

}  // namespace game
