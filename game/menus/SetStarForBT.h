#pragma once
// One level button's stars and picture: the best stars saved for its level, and the background
// of the level's map type.
//
// Content: on each level button (named with its level number), whose children by position are
// 0 the background picture, 3/4/5 the third/second/first star (each with a UiImage). The star
// pictures and the backgrounds come from StartController.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class UiImage;
}

namespace game {

class SetStarForBT : public engine::Component {
public:
    std::string name, nameBT;
    engine::Ref<engine::UiImage> img1, img2, img3;  // first, second, third star
    engine::Ref<engine::Object> child1, child2, child3;
    std::string imgD, imgA;
    std::vector<std::string> listSpriteBT;
    engine::Ref<engine::UiImage> Me;
    int cdm = 0;  // the level's map type

    void awake() override;
    void start() override;
};

}  // namespace game
