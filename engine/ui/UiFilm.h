#pragma once
// An interface element that plays a recorded film (engine/render/Film.h) in its rect, at the
// time its owner sets: the house ads' video. A film that cannot be read draws only its
// background colour, with one error in the log.
//
// Content: {"type": "UiFilm", "film": "Ads/HouseAdRide"} on an element with a UiRect.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList;
struct Film;

class UiFilm : public Component {
public:
    std::string film;  // resource path of the film file
    float time = 0;    // seconds into the film; a film shorter than that loops
    Color fallback = Color::hex(0x101418);

    void draw(DrawList& list, int order, const UiBox& box);
    // The film, read on first use; nullptr when it cannot be read.
    const Film* loaded();

private:
    std::shared_ptr<const Film> film_;
    std::string loadedPath_;
    bool failed_ = false;
};

}  // namespace engine
