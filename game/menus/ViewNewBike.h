#pragma once
// The shop's new-skin popup: each time it shows, a large preview of the skin now ridden.
//
// Content (on the popup): listBikeView [prefab] the 18 preview templates, viewPos the anchor.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class ViewNewBike : public engine::Component {
public:
    engine::Ref<engine::Object> oldBikeView;
    std::vector<engine::PrefabRef> listBikeView;
    engine::Ref<engine::Object> viewPos;

    void onEnable() override;
    void btGet();
};

}  // namespace game
