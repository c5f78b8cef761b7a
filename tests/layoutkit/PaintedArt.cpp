/*
 * Measures art files by rasterizing them: which part of the picture is painted, and how wide it is
 * for its height. Both factories return a function that loads an art on first request and
 * remembers the answer by name, failures included, so a file changed later is not measured again.
 */
#include "layoutkit/PaintedArt.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/backends/sdl/SvgTextureCache.h"

namespace zuno::testkit {

namespace {

// Pixels at least half opaque are painted; a soft shadow's faint edge is not.
constexpr Uint8 PaintedAlpha = 128;

// RGBA32 fixes the byte order in memory, which is why alpha is byte 3 of each pixel. The caller
// still owns `raw`.
Rect OpaqueBounds(SDL_Surface* raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return {0, 0, 1, 1};
    // Starts inside out, so the first painted pixel sets all four edges and x1 stays -1 if there
    // is none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] >= PaintedAlpha) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(s);
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    SDL_FreeSurface(s);
    if (x1 < 0) return {0, 0, 0, 0};
    // The last column and row count as painted, hence the + 1: columns 128 to 383 of 512 give x
    // 0.25 and width 0.5.
    return {static_cast<float>(x0) / w, static_cast<float>(y0) / h, static_cast<float>(x1 + 1 - x0) / w,
            static_cast<float>(y1 + 1 - y0) / h};
}

} // namespace

// Copies of the returned function share one cache through the shared pointers.
std::function<Rect(const std::string& art)> PaintedPartOf(std::filesystem::path artDir) {
    auto cache = std::make_shared<SvgTextureCache>(nullptr, std::move(artDir));
    auto known = std::make_shared<std::map<std::string, Rect>>();
    return [cache, known](const std::string& art) {
        if (auto it = known->find(art); it != known->end()) return it->second;
        Rect part{0, 0, 1, 1};
        // Rasterized into a square the art fits in, keeping its aspect: the surface is the art's box.
        if (SDL_Surface* s = cache->LoadSurface(art, 512, 512)) {
            part = OpaqueBounds(s);
            SDL_FreeSurface(s);
        }
        known->emplace(art, part);
        return part;
    };
}

std::function<float(const std::string& art)> AspectOf(std::filesystem::path artDir) {
    auto cache = std::make_shared<SvgTextureCache>(nullptr, std::move(artDir));
    auto known = std::make_shared<std::map<std::string, float>>();
    return [cache, known](const std::string& art) {
        if (auto it = known->find(art); it != known->end()) return it->second;
        // Stays 0, meaning not known, when the art cannot be loaded.
        float aspect = 0;
        if (SDL_Surface* s = cache->LoadSurface(art, 512, 512)) {
            if (s->h > 0) aspect = static_cast<float>(s->w) / static_cast<float>(s->h);
            SDL_FreeSurface(s);
        }
        known->emplace(art, aspect);
        return aspect;
    };
}

} // namespace zuno::testkit
