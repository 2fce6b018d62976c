/*
 * Draws the film frame for the current time into the element's box, or a plain rectangle when
 * there is no frame. draw() asks loaded() for the film on every call, and loaded() reads the file
 * only when the path is new.
 */
#include "engine/ui/UiFilm.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Film.h"

namespace engine {

const Film* UiFilm::loaded() {
    // Changing the path drops the old film and its failure, so a new path gets a fresh try.
    if (loadedPath_ != film) {
        loadedPath_ = film;
        film_.reset();
        failed_ = false;
    }
    if (film_ || failed_) return film_.get();
    // Assumed failed until the end, so every early return below is remembered and later draws
    // neither read nor log again.
    failed_ = true;
    const nlohmann::json* j = world().content().load(film);  // names the file when it fails
    if (!j) return nullptr;
    auto parsed = std::make_shared<Film>();
    std::string error;
    if (!Film::fromJson(*j, *parsed, &error)) {
        log::error("film ", Content::resolvePath(film), ": ", error);
        return nullptr;
    }
    if (parsed->frames.empty()) {
        log::error("film ", Content::resolvePath(film), ": no frames");
        return nullptr;
    }
    failed_ = false;
    film_ = std::move(parsed);
    return film_.get();
}

void UiFilm::draw(DrawList& list, int order, const UiBox& box) {
    if (!box.finite() || box.width() <= 0 || box.height() <= 0) return;
    const Film* f = loaded();
    const FilmFrame* frame = f ? f->frameAt(time) : nullptr;
    if (!frame) {
        list.rect(DrawSpace::Screen, order, box.min, box.max, fallback);
        return;
    }
    f->draw(list, order, box.min, box.max, *frame);
}

MOTOFLIP_COMPONENT(UiFilm, FIELD(film), FIELD(time), FIELD(fallback));

}  // namespace engine
