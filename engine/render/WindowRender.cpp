// Window drawing: the draw list through SDL_RenderGeometry, text through SDL2_ttf, images
// through SDL2_image, and screenshots.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/InputFile.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAndImageLibraries.h"
#include "engine/render/WindowImpl.h"

namespace engine {
namespace {

// Clamping comes before scaling because a value above 1 would not fit in eight bits: 1.2 would
// give 306 and wrap to 50. Rounding is to the nearest step, so 0.5 becomes 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color toSdl(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Tried in order by firstExisting; the first path that is a regular file wins.
const char* const kRegularFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"};
const char* const kBoldFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};

template <size_t N>
std::string firstExisting(const char* const (&candidates)[N]) {
    // The error code overload keeps an unreadable or absent path from throwing; it counts as not
    // found and the next candidate is tried. With no match the result is empty, which resolveFonts
    // takes as "no such face".
    std::error_code ec;
    for (const char* path : candidates)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

std::string env(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Unset and set-but-empty look the same to the caller.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "Sprites/coin" -> <assets>/Sprites/coin.png; empty when the path could leave the assets folder.
std::string imageFile(const std::string& resourcePath) {
    if (resourcePath.empty() || resourcePath.front() == '/') return {};
    // The cast matters: isalnum is undefined for a negative char, which bytes of non-ASCII names
    // can be.
    for (char c : resourcePath)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) return {};
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(resourcePath))
        if (part == "..") return {};
    std::string file = Content::assetRoot() + "/" + resourcePath;
    // A name that already ends in .png is kept, so "coin" and "coin.png" give the same file.
    // Another extension is not replaced: "coin.jpg" becomes "coin.jpg.png".
    if (std::filesystem::path(resourcePath).extension() != ".png") file += ".png";
    return file;
}

}  // namespace

// A hit also marks the entry as most recently used. The returned pointer holds until the entry is
// evicted by insert or dropped by clear, so use it before inserting again.
TextCache::Entry* TextCache::find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // splice relinks the list node without copying it, so the iterators held in index_ stay valid
    // and need no update.
    entries_.splice(entries_.begin(), entries_, it->second);
    return &entries_.front();
}

// Takes over the texture, which is destroyed on eviction or in clear. The key must not be in the
// cache yet; drawText inserts only after find has missed.
TextCache::Entry& TextCache::insert(std::string key, SDL_Texture* texture, int width, int height) {
    while (entries_.size() >= kCapacity) {
        Entry& oldest = entries_.back();
        SDL_DestroyTexture(oldest.texture);
        // The index entry goes before pop_back, because the key it is looked up by lives inside
        // the list entry.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
    entries_.push_front({std::move(key), texture, width, height});
    // The key parameter was moved from on the line before, so the index copies the key stored in
    // the entry.
    index_[entries_.front().key] = entries_.begin();
    return entries_.front();
}

// Textures belong to the renderer, so this has to run while it still exists; closeAll clears the
// cache before it destroys the renderer.
void TextCache::clear() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    index_.clear();
}

void Window::render(DrawList& list, const CameraView& view) {
    if (impl_->renderer) impl_->renderList(list, view);
}

void Window::present() {
    if (!impl_->renderer) return;
    SDL_RenderPresent(impl_->renderer);
    // After presenting, the back buffer can no longer be relied on to hold the frame; screenshot
    // reads this flag to warn about it.
    impl_->frameRendered = false;
}

// Opaque triangles are drawn without blending: the same pixels, without reading them back. Runs
// of one colour per command are drawn flat: the same colour, without interpolating it.
void Window::Impl::flushRun() {
    // With no pending triangles no draw call is made, but the run state below is still reset, so
    // callers may flush at any point.
    if (!runIndices.empty()) {
        // A null shadeModel skips the switch altogether. Otherwise the GL state changes only when
        // the run differs from what was last set.
        if (shadeModel && runOneColour != shadedFlat) {
            SDL_RenderFlush(renderer);  // what is queued is drawn as it was shaded
            shadeModel(runOneColour ? GL_FLAT : GL_SMOOTH);
            shadedFlat = runOneColour;
        }
        SDL_SetRenderDrawBlendMode(renderer, runOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The frame's whole vertex array is passed with each run; the run's indices pick out the
        // vertices it uses.
        SDL_RenderGeometry(renderer, runTexture, vertices.data(), static_cast<int>(vertices.size()), runIndices.data(),
                           static_cast<int>(runIndices.size()));
        ++drawCalls;
    }
    runIndices.clear();
    runTexture = nullptr;
    runOpaque = true;
    runOneColour = true;
}

void Window::Impl::setClip(bool clipped, const SDL_Rect& rect) {
    // Nothing to do when the state is unchanged: both unclipped, or both clipped to the same
    // rectangle. SDL_Rect is four ints without padding, so comparing bytes is comparing values.
    if (clipped == clipSet && (!clipped || std::memcmp(&rect, &clipNow, sizeof(rect)) == 0)) return;
    // The pending triangles were collected under the old clip, so they must be drawn before it
    // changes.
    flushRun();
    SDL_RenderSetClipRect(renderer, clipped ? &rect : nullptr);
    clipSet = clipped;
    clipNow = rect;
}

void Window::Impl::renderList(DrawList& list, const CameraView& view) {
    const Vec2 size = drawableSize();
    const SDL_Color bg = toSdl(view.background);
    // Puts SDL's clip and the clipSet record in the same known state, since setClip skips the SDL
    // call when the record says nothing changed.
    SDL_RenderSetClipRect(renderer, nullptr);
    clipSet = false;
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    drawCalls = 0;

    const float ppu = view.pixelsPerUnit(size.y);
    // The view is turned by rotating the points the opposite way, hence the minus sign.
    const float turn = -view.rotation * kDeg2Rad, c = std::cos(turn), s = std::sin(turn);
    auto toScreen = [&](Vec2 p) {
        const Vec2 d = p - view.centre;
        // World y points up and window y down, so y is subtracted. In a 1280x720 window at 72
        // pixels per unit, with the view centred on the origin and not turned, (1, 2) lands at
        // (640 + 72, 360 - 144) = (712, 216).
        return Vec2{size.x * 0.5f + (d.x * c - d.y * s) * ppu, size.y * 0.5f - (d.x * s + d.y * c) * ppu};
    };
    const std::vector<DrawVertex>& listVertices = list.vertices();
    const std::vector<uint32_t>& listIndices = list.indices();
    vertices.clear();
    indices.clear();
    items.clear();
    // Every command's triangles in window pixels, in drawing order.
    for (const DrawCommand& cmd : list.sorted()) {
        Item item;
        // A clip applies to screen-space commands alone, and a width or height of zero or less
        // means no clip rather than an empty one.
        item.clipped = cmd.space == DrawSpace::Screen && cmd.clip[2] > 0 && cmd.clip[3] > 0;
        if (item.clipped)
            item.clip = {static_cast<int>(std::floor(cmd.clip[0])), static_cast<int>(std::floor(cmd.clip[1])),
                         static_cast<int>(std::ceil(cmd.clip[2])), static_cast<int>(std::ceil(cmd.clip[3]))};
        // Text joins the items to keep its place in the drawing order, but has no triangles here.
        // It is marked not opaque, as its glyphs leave gaps.
        if (cmd.kind == DrawCommand::Kind::Text) {
            item.text = &cmd;
            item.opaque = false;
            items.push_back(item);
            continue;
        }
        const std::vector<DrawVertex>& source = cmd.mesh ? cmd.mesh->vertices : listVertices;
        const std::vector<uint32_t>& sourceIndices = cmd.mesh ? cmd.mesh->indices : listIndices;
        // An empty command, or one whose range runs past its source arrays, is skipped before
        // anything is read from them.
        if (cmd.vertexCount == 0 || cmd.indexCount == 0 || cmd.firstVertex + cmd.vertexCount > source.size() ||
            cmd.firstIndex + cmd.indexCount > sourceIndices.size())
            continue;
        item.texture = cmd.kind == DrawCommand::Kind::Image ? image(cmd.image) : nullptr;
        // An image may have transparent pixels, so it never counts as opaque. When image() returns
        // null the command is drawn as a plain quad and its vertex colours decide.
        item.opaque = !item.texture;
        for (uint32_t i = 0; item.opaque && i < cmd.vertexCount; ++i) item.opaque = source[cmd.firstVertex + i].color.a >= 1.0f;
        const bool world = cmd.space == DrawSpace::World;
        const size_t base = vertices.size();
        vertices.resize(base + cmd.vertexCount);
        // This pointer is good until vertices is resized again, which happens no earlier than the
        // next command.
        SDL_Vertex* out = vertices.data() + base;
        float top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY;
        for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
            const DrawVertex& v = source[cmd.firstVertex + i];
            // Mesh vertices are stored untransformed and shared, so the command's transform is
            // applied here; vertices in the list itself are used as they stand.
            Vec2 p = cmd.mesh ? cmd.transform.apply(v.position) : v.position;
            if (world) p = toScreen(p);
            out[i] = {{p.x, p.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
            // Compares the colours after rounding to eight bits, so tiny float differences that
            // cannot show do not prevent flat drawing.
            item.oneColour = item.oneColour && std::memcmp(&out[i].color, &out[0].color, sizeof(SDL_Color)) == 0;
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        item.top = top;
        item.bottom = bottom;
        item.left = left;
        item.right = right;
        // List commands count their indices from their first vertex; meshes number them absolutely.
        const int shift = static_cast<int>(base) - (cmd.mesh ? static_cast<int>(cmd.firstVertex) : 0);
        item.firstIndex = indices.size();
        item.indexCount = cmd.indexCount;
        indices.resize(item.firstIndex + cmd.indexCount);
        for (uint32_t i = 0; i < cmd.indexCount; ++i) {
            // Both numberings end up pointing into vertices. With base 100, a list index 2 becomes
            // 102; a mesh index 42 in a command whose firstVertex is 40 is shifted by 60, also to
            // 102.
            const int index = static_cast<int>(sourceIndices[cmd.firstIndex + i]) + shift;
            // A bad index would make SDL drop the whole draw call it lands in.
            indices[item.firstIndex + i] = index >= static_cast<int>(base) && index < static_cast<int>(vertices.size())
                                               ? index : static_cast<int>(base);
        }
        items.push_back(item);
    }

    // From the last command back: the rows opaque commands drawn later cover whole.
    covered.reset(static_cast<int>(size.x), static_cast<int>(size.y));
    bandsHidden.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Read before the command's own triangles are added below, so a command is hidden by later
        // ones and not by itself.
        it->hiddenFrom = covered.from();
        if (it->text) continue;
        it->firstBand = bandsHidden.size();
        // Appends one value per band, so firstBand is the start of a block of covered.bands()
        // entries that the drawing loop indexes by band.
        for (int band = 0; band < covered.bands(); ++band) bandsHidden.push_back(covered.from(band));
        // A see-through command still needs what lies beneath it, and a clipped one paints less
        // than its triangles span, so neither may hide anything.
        if (!it->opaque || it->clipped) continue;
        for (size_t i = it->firstIndex; i + 2 < it->firstIndex + it->indexCount; i += 3) {
            const SDL_FPoint& a = vertices[static_cast<size_t>(indices[i])].position;
            const SDL_FPoint& b = vertices[static_cast<size_t>(indices[i + 1])].position;
            const SDL_FPoint& d = vertices[static_cast<size_t>(indices[i + 2])].position;
            covered.add({a.x, a.y}, {b.x, b.y}, {d.x, d.y});
        }
    }

    runIndices.clear();
    runTexture = nullptr;
    runOpaque = true;
    runOneColour = true;
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // Adds an item's triangles to the current run, flushing first if they cannot share a draw
    // call. One item may come through several times, with a different clip for each group of
    // bands.
    auto submit = [&](const Item& item, bool clipped, const SDL_Rect& clip) {
        setClip(clipped, clip);
        // Differences in oneColour split runs only where shadeModel exists; elsewhere they would
        // cost draw calls and change nothing.
        if (item.texture != runTexture || item.opaque != runOpaque || (shadeModel && item.oneColour != runOneColour)) flushRun();
        runTexture = item.texture;
        runOpaque = item.opaque;
        runOneColour = item.oneColour;
        // Triangles that reach no pixel of the window or of the clip cost the rasteriser all the
        // same: they are left out.
        const float left = clipped ? static_cast<float>(clip.x) : 0.0f, top = clipped ? static_cast<float>(clip.y) : 0.0f;
        const float right = clipped ? static_cast<float>(clip.x + clip.w) : size.x;
        const float bottom = clipped ? static_cast<float>(clip.y + clip.h) : size.y;
        const int* triangle = indices.data() + item.firstIndex;
        for (size_t i = 0; i + 3 <= item.indexCount; i += 3, triangle += 3) {
            const SDL_FPoint& a = vertices[static_cast<size_t>(triangle[0])].position;
            const SDL_FPoint& b = vertices[static_cast<size_t>(triangle[1])].position;
            const SDL_FPoint& d = vertices[static_cast<size_t>(triangle[2])].position;
            // Drops a triangle only when all three corners lie beyond the same edge. One that
            // passes outside a corner of the area can still get through; it is merely clipped
            // later.
            if ((a.x <= left && b.x <= left && d.x <= left) || (a.x >= right && b.x >= right && d.x >= right) ||
                (a.y <= top && b.y <= top && d.y <= top) || (a.y >= bottom && b.y >= bottom && d.y >= bottom))
                continue;
            runIndices.insert(runIndices.end(), triangle, triangle + 3);
        }
    };
    for (const Item& item : items) {
        if (item.text) {
            // drawText copies its texture straight to the renderer, so triangles collected earlier
            // must go out first to stay beneath it. setClip alone would flush only if the clip
            // changed.
            flushRun();
            setClip(item.clipped, item.clip);
            drawText(*item.text, view, size);
            continue;
        }
        // Testing the top is enough because the hidden rows run on to the bottom of the window.
        if (item.top >= static_cast<float>(item.hiddenFrom)) continue;  // painted over whole
        // Each band of columns is drawn down to the rows that later commands paint over in it;
        // neighbouring bands that stop at the same row are drawn together.
        const int bands = covered.bands(), bandWidth = CoveredRows::kBandWidth;
        const int* hidden = bandsHidden.data() + item.firstBand;
        auto bandOf = [&](float x) {
            // Written as !(x >= 0) so that NaN falls into band 0 along with negative values,
            // instead of reaching the cast to int.
            return !(x >= 0) ? 0 : x >= static_cast<float>(width) ? bands - 1 : static_cast<int>(x) / bandWidth;
        };
        const int firstBand = bandOf(item.left), lastBand = bandOf(item.right);
        // Gives the row where drawing ends in a band: 0 for nothing to draw, height for no cut.
        // With height 720 and rows hidden from 500, an item spanning 520 to 600 gives 0, 400 to
        // 600 gives 500, and 100 to 300 gives 720.
        auto stopsAt = [&](int band) {
            const int h = hidden[band];
            return item.top >= static_cast<float>(h) ? 0 : item.bottom > static_cast<float>(h) ? h : height;
        };
        bool whole = true;
        // If no band cuts the item, it goes out once under its own clip, which lets it share a run
        // with its neighbours.
        for (int band = firstBand; whole && bands > 0 && band <= lastBand; ++band) whole = stopsAt(band) == height;
        if (whole) {
            submit(item, item.clipped, item.clip);
            continue;
        }
        for (int band = firstBand; band <= lastBand;) {
            const int stop = stopsAt(band);
            int end = band + 1;
            while (end <= lastBand && stopsAt(end) == stop) ++end;
            // For example, stops of 500, 500, 0 and 720 give one clip over the first two bands
            // down to row 500, nothing in the third, and the full height in the fourth.
            if (stop > 0) {
                const int x = band * bandWidth;
                // The last band may reach past the window, so its right edge is cut to the width.
                const SDL_Rect visible{x, 0, std::min(end * bandWidth, width) - x, stop};
                SDL_Rect clip = visible;
                // An item with its own clip is drawn in the overlap of both rectangles; if they do
                // not meet, nothing is submitted.
                if (!item.clipped || SDL_IntersectRect(&item.clip, &visible, &clip)) submit(item, true, clip);
            }
            band = end;
        }
    }
    // The last run is still pending and must be drawn under its own clip, before the clip and
    // blend mode are put back.
    flushRun();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
    clipSet = false;
    frameRendered = true;
}

// Runs once, until setFonts clears fontsResolved. For each face a path given to setFonts comes
// before the environment variable, and the results are written back to fontPaths.
void Window::Impl::resolveFonts() {
    if (fontsResolved) return;
    fontsResolved = true;
    std::string regular = !fontPaths[0].empty() ? fontPaths[0] : env("MOTOFLIP_FONT");
    std::string bold = !fontPaths[1].empty() ? fontPaths[1] : env("MOTOFLIP_FONT_BOLD");
    // The font library would read a device for ever, or wait on a FIFO: only regular files.
    for (std::string* chosenPath : {&regular, &bold}) {
        if (chosenPath->empty() || isRegularFile(*chosenPath)) continue;
        log::error("font '", *chosenPath, "' is not a regular file; using the system's font");
        chosenPath->clear();
    }
    // A chosen regular face without a chosen bold one is emboldened, not mixed with DejaVu.
    const bool chosen = !regular.empty();
    if (regular.empty()) regular = firstExisting(kRegularFonts);
    // Reached after unusable paths were cleared, so a rejected regular font counts as not chosen
    // and the system's bold may be used with the system's regular.
    if (bold.empty() && !chosen) bold = firstExisting(kBoldFonts);
    fontPaths[0] = regular;
    fontPaths[1] = bold;
    // Also true when the system has no bold file; font() then styles the regular face.
    boldIsSynthetic = bold.empty();
}

// Returns a face owned by the fonts map, or null when none could be opened. A later call may close
// it, so use it at once and do not keep it.
TTF_Font* Window::Impl::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    resolveFonts();
    const FontLibrary& ttf = fontLibrary();  // started: drawText checked
    // Sizes come and go with zooms; keep the set of open faces small.
    constexpr size_t kMaxFonts = 48;
    if (fonts.size() >= kMaxFonts) {
        // Closing all the faces is harmless to cached texts, whose textures are finished pictures
        // that no longer need the font.
        for (auto& [k, f] : fonts) ttf.closeFont(f);
        fonts.clear();
    }
    TTF_Font* f = nullptr;
    if (bold && !boldIsSynthetic) f = ttf.openFont(fontPaths[1].c_str(), pixelSize);
    // Also the fallback when a separate bold file exists but fails to open: the regular face is
    // emboldened instead.
    if (!f && !fontPaths[0].empty()) {
        f = ttf.openFont(fontPaths[0].c_str(), pixelSize);
        if (f && bold) ttf.setFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f) {
        if (!fontMissingLogged)
            log::error("text is not drawn: no font could be opened (tried '", fontPaths[0], "': ", TTF_GetError(),
                       "); install fonts-dejavu-core or set MOTOFLIP_FONT to a .ttf file");
        fontMissingLogged = true;
        // The failure is not stored, so the next request tries again; the flag only keeps the log
        // from filling up.
        return nullptr;
    }
    fonts[key] = f;
    return f;
}

void Window::Impl::drawText(const DrawCommand& cmd, const CameraView& view, Vec2 size) {
    if (!ttfStarted) return;
    const bool world = cmd.space == DrawSpace::World;
    const float ppu = view.pixelsPerUnit(size.y);
    // World text is sized in units and scales with the zoom: 0.5 units at 72 pixels per unit is 36
    // pixels. Screen text is already in pixels.
    const int pixels = static_cast<int>(std::lround(world ? cmd.fontSize * ppu : cmd.fontSize));
    if (pixels < 2) return;
    // Bounds the size of the texture a close zoom can ask for.
    const int fontPixels = std::min(pixels, 512);
    Vec2 anchor = cmd.origin, box = cmd.boxSize;
    if (world) {
        // Only the anchor follows the view's rotation; the text itself stays upright.
        const Vec2 d = (cmd.origin - view.centre).rotated(-view.rotation) * ppu;
        anchor = {size.x * 0.5f + d.x, size.y * 0.5f - d.y};
        box = box * ppu;
    }
    // A width below one pixel would be cut to 0 when passed on as a whole number, so it counts as
    // no box.
    const bool wrap = box.x >= 1;
    std::string key = cmd.text;
    // The separator keeps text and size apart: without it "GO1" at size 2 and "GO" at size 12
    // would share the key "GO12r".
    key += '\x1f';
    key += std::to_string(fontPixels);
    key += cmd.bold ? 'b' : 'r';
    // Width and alignment shape the lines inside a wrapped texture, so they belong in the key.
    // Unwrapped text is the same picture for any alignment and is only placed differently below.
    if (wrap) {
        key += 'w';
        key += std::to_string(static_cast<int>(box.x));
        key += 'a';
        key += std::to_string(cmd.align);
    }

    TextCache::Entry* entry = texts.find(key);
    if (!entry) {
        TTF_Font* f = font(fontPixels, cmd.bold);
        if (!f) return;
        // Rendered white and tinted when drawn, so one texture serves every colour.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (wrap) {
            // The alignment is a setting of the shared face, so it is set again before each
            // wrapped rendering.
            fontLibrary().setFontWrappedAlign(f, cmd.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : cmd.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
            surface = fontLibrary().renderBlendedWrapped(f, cmd.text.c_str(), white, static_cast<Uint32>(box.x));
        } else {
            surface = fontLibrary().renderBlended(f, cmd.text.c_str(), white);
        }
        if (!surface) return;  // e.g. text that is only spaces; nothing to draw
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        // The size is read before the surface is freed; the cache keeps it for placing the text on
        // later frames.
        const int w = surface->w, h = surface->h;
        SDL_FreeSurface(surface);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entry = &texts.insert(std::move(key), texture, w, h);
    }
    const SDL_Color tint = toSdl(cmd.color);
    // The texture is shared by commands of different colours, so the tint and alpha are set on
    // every draw, cache hit or not.
    SDL_SetTextureColorMod(entry->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry->texture, tint.a);
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    SDL_FRect dst{0, 0, w, h};
    if (wrap) {
        // Here the anchor is the box's top left corner. With the anchor at 100, a box 200 wide and
        // text 150 wide, the left edge is 100, 125 or 150 for align 0, 1 or 2. Without a box
        // height the text starts at the anchor's row.
        dst.x = anchor.x + (cmd.align == 1 ? (box.x - w) * 0.5f : cmd.align == 2 ? box.x - w : 0.0f);
        dst.y = box.y > 0 ? anchor.y + (box.y - h) * 0.5f : anchor.y;
    } else {
        // align 0, 1 or 2 shifts the text left by none, half or all of its width: text 80 wide
        // anchored at 300 starts at 300, 260 or 220.
        dst.x = anchor.x - w * 0.5f * static_cast<float>(cmd.align);
        dst.y = anchor.y - h * 0.5f;
    }
    SDL_RenderCopyF(renderer, entry->texture, nullptr, &dst);
}

// Returns a texture owned by the images map and kept until closeAll, or null, which renderList
// draws as a plain quad.
SDL_Texture* Window::Impl::image(const std::string& resourcePath) {
    if (auto it = images.find(resourcePath); it != images.end()) return it->second;
    SDL_Texture* texture = nullptr;
    const std::string file = imageFile(resourcePath);
    if (file.empty()) {
        log::error("image '", resourcePath, "': not a resource path under assets/ (letters, digits, _ - . /); drawn as a plain quad");
    } else if (!imageLibrary().error.empty()) {
        log::error("image '", resourcePath, "': ", imageLibrary().error, "; drawn as a plain quad");
    } else if (SDL_Surface* surface = imageLibrary().load(file.c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else log::error("image '", resourcePath, "': no texture (SDL: ", SDL_GetError(), "); drawn as a plain quad");
    } else {
        log::error("image '", resourcePath, "': could not be loaded from ", file, " (", IMG_GetError(), "); drawn as a plain quad");
    }
    // Null is stored as well, so a bad image is neither loaded nor logged again on later frames.
    images.emplace(resourcePath, texture);
    return texture;
}

bool Window::screenshot(const std::string& path) {
    Impl& d = *impl_;
    if (!d.renderer) {
        log::error("screenshot ", path, ": no window is open");
        return false;
    }
    // Only a notice: the picture is still read and written.
    if (!d.frameRendered) log::info("screenshot ", path, ": no frame rendered since the last present; the picture may be stale");
    const Vec2 size = d.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error("screenshot ", path, ": no memory for ", w, "x", h, " pixels (SDL: ", SDL_GetError(), ")");
        return false;
    }
    // Reads in the format the surface was created with, using its pitch, so rows land where the
    // PNG writer expects them.
    bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (!ok) log::error("screenshot ", path, ": the frame could not be read (SDL: ", SDL_GetError(), ")");
    if (ok) {
        const ImageLibrary& img = imageLibrary();
        // The library's error is tested first, so savePng is not called when the library failed to
        // load.
        ok = img.error.empty() && img.savePng(surface, path.c_str()) == 0;
        if (!ok) log::error("screenshot ", path, ": could not be written (", img.error.empty() ? IMG_GetError() : img.error, ")");
    }
    // Reached whether or not reading and saving worked; the earlier returns happen before there is
    // a surface to free.
    SDL_FreeSurface(surface);
    if (ok) log::info("screenshot written: ", path, " (", w, "x", h, ")");
    return ok;
}

}  // namespace engine
