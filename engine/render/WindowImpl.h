#pragma once
// Inside of Window, shared by Window.cpp (window, events) and WindowRender.cpp (drawing).
// Internal to engine/render: it includes SDL, so nothing outside these .cpp files includes it.
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/InputMapping.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/DrawList.h"
#include "engine/render/Window.h"

namespace engine {

// Rendered texts, least recently used first out.
class TextCache {
public:
    struct Entry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    static constexpr size_t kCapacity = 256;

    ~TextCache() { clear(); }
    Entry* find(const std::string& key);
    Entry& insert(std::string key, SDL_Texture* texture, int width, int height);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    std::list<Entry> entries_;  // most recent at the front
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool eventsStarted = false, videoStarted = false, controllersStarted = false, ttfStarted = false, imageStarted = false;
    std::thread libraryLoads;  // joined before SDL stops
    std::string error;
    bool fullscreen = false;

    // Input state.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    AxisKeys axisKeys;
    FingerIds fingers;

    // Drawing state.
    std::string fontPaths[2];  // regular, bold (empty: look them up)
    bool fontsResolved = false, fontMissingLogged = false, boldIsSynthetic = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // (pixel size, bold)
    TextCache texts;
    std::map<std::string, SDL_Texture*, std::less<>> images;  // nullptr: failed, logged once
    // The frame's triangles in window pixels, indices counting from the first vertex.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // A command of the frame, in drawing order: its triangles (or its text), and the rows that
    // opaque commands after it paint over, across the whole width and in each band of columns
    // (its pixels there are not drawn).
    struct Item {
        const DrawCommand* text = nullptr;  // a text command, drawn as it is
        size_t firstIndex = 0, indexCount = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = true;
        bool oneColour = true;  // every vertex the same colour
        bool clipped = false;
        SDL_Rect clip{};
        float top = 0, bottom = 0;  // rows its vertices span
        float left = 0, right = 0;  // and columns
        int hiddenFrom = 0;
        size_t firstBand = 0;       // its rows painted over in each band, in bandsHidden
    };
    std::vector<Item> items;
    std::vector<int> bandsHidden;
    CoveredRows covered;
    // One draw call's worth: commands that follow each other with the same texture and clip.
    std::vector<int> runIndices;
    SDL_Texture* runTexture = nullptr;
    bool runOpaque = true;
    bool runOneColour = true;
    // GL's glShadeModel where SDL draws through GL's fixed pipeline (null elsewhere): triangles of
    // one colour are drawn flat, which Mesa's software GL shades for a third less than smooth.
    void(APIENTRY* shadeModel)(GLenum) = nullptr;
    bool shadedFlat = false;
    bool frameRendered = false;
    int drawCalls = 0;  // of the last frame

    void flushRun();
    void setClip(bool clipped, const SDL_Rect& rect);
    bool clipSet = false;
    SDL_Rect clipNow{};

    ~Impl();
    void closeAll();
    Vec2 drawableSize() const;
    Vec2 pointScale() const;  // drawable pixels per window point
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void renderList(DrawList& list, const CameraView& view);
    void drawText(const DrawCommand& cmd, const CameraView& view, Vec2 size);
    TTF_Font* font(int pixelSize, bool bold);
    void resolveFonts();
    SDL_Texture* image(const std::string& resourcePath);
};

}  // namespace engine
