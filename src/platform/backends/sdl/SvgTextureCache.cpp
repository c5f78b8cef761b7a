#include "platform/backends/sdl/SvgTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <functional>
#include <sstream>

#include "platform/core/Log.h"

namespace zuno {

namespace {
// Past these counts the caches drop what is no longer drawn, so a long session of resizes and
// animations cannot grow them without bound.
constexpr std::size_t MaxTextures = 1024;
constexpr std::size_t MaxRasters = 256;
// Every frame of a scale tween draws a new exact size, so the caches are also held to a size
// in bytes, not only a count.
constexpr std::size_t MaxTextureBytes = 24u << 20;
constexpr std::size_t MaxRasterBytes = 32u << 20;
// A raster is only needed while its art is drawn at new sizes; one not used for this many
// frames (two seconds at 60 per second) is let go, so art drawn at one size keeps one copy.
constexpr long RasterKeptFrames = 120;
constexpr int MaxSide = 2048;

std::size_t Bytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// True when every pixel of an ARGB8888 surface has full alpha.
bool IsOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Art that covers its whole picture (a backdrop) is rasterized into whole pixels from a
// fractional extent, which leaves the last column or row part-covered. When everything else is
// opaque those pixels are the rounding, not an edge of the art, and are made opaque too, so the
// picture can be copied instead of blended.
// Rasterizing leaves the heap holding many megabytes of freed parse and pixel buffers, which the
// C library keeps for reuse unless asked to give them back.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Multiplies every pixel of an ARGB8888 surface by a 0xRRGGBBAA tint, as colour and alpha
// modulation would when drawing.
void ApplyTint(SDL_Surface* surface, std::uint32_t tint) {
    const Uint32 r = tint >> 24, g = (tint >> 16) & 255, b = (tint >> 8) & 255, a = tint & 255;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 255) * r / 255) << 16) |
                     ((((p >> 8) & 255) * g / 255) << 8) | ((p & 255) * b / 255);
        }
    }
}

void SealRoundedEdge(SDL_Surface* surface) {
    auto row = [surface](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    const int w = surface->w, h = surface->h;
    if (w < 2 || h < 2) return;
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x)
            if ((row(y)[x] >> 24) != 0xFF) return;
    for (int y = 0; y < h; ++y) row(y)[w - 1] |= 0xFF000000u;
    for (int x = 0; x < w; ++x) row(h - 1)[x] |= 0xFF000000u;
}
} // namespace

SvgTextureCache::SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer(renderer), artDir(std::move(artDir)) {}

SvgTextureCache::~SvgTextureCache() {
    Clear();
    for (auto& [name, picture] : pictures)
        if (picture) SDL_FreeSurface(picture);
}

SDL_Surface* SvgTextureCache::Picture(const std::string& name) {
    if (auto found = pictures.find(name); found != pictures.end()) return found->second;
    SDL_Surface* picture = nullptr;
    std::error_code status;
    if (!name.empty() && !std::filesystem::exists(artDir / (name + ".svg"), status)) {
        for (const std::filesystem::path& path :
             {artDir / (name + ".png"), artDir.parent_path() / name / (name + ".png")}) {
            if (!std::filesystem::exists(path, status)) continue;
            if (SDL_Surface* raw = IMG_Load(path.string().c_str())) {
                picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
            break;
        }
    }
    return pictures.emplace(name, picture).first->second;
}

void SvgTextureCache::Clear() {
    for (auto& [key, entry] : textures) SDL_DestroyTexture(entry.texture);
    textures.clear();
    for (auto& [key, raster] : rasters) SDL_FreeSurface(raster.surface);
    rasters.clear();
    textureBytes = rasterBytes = 0;
    broken.clear();
}

int SvgTextureCache::Bucket(float pixels) {
    if (!(pixels > 4)) return 4;
    const float steps = std::ceil(std::log2(pixels) * 4.0f - 1e-4f);
    const int size = static_cast<int>(std::ceil(std::exp2(steps / 4.0f) - 1e-3f));
    return std::min(std::max(size, static_cast<int>(std::ceil(pixels))), MaxSide);
}

const std::string& SvgTextureCache::Source(const Sprite& sprite) {
    if (!sprite.svg.empty()) return sprite.svg;
    auto found = files.find(sprite.name);
    if (found != files.end()) return found->second;
    std::string text;
    std::ifstream in(artDir / (sprite.name + ".svg"), std::ios::binary);
    if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    if (text.empty()) Log::Write("Missing art: " + sprite.name);
    return files.emplace(sprite.name, std::move(text)).first->second;
}

SDL_Surface* SvgTextureCache::Rasterize(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* SvgTextureCache::LoadSurface(const std::string& name, int width, int height) {
    Sprite probe;
    probe.name = name;
    const std::string& svg = Source(probe);
    return svg.empty() ? nullptr : Rasterize(svg, width, height);
}

float SvgTextureCache::Aspect(const std::string& sourceId, const std::string& svg) {
    if (auto found = aspects.find(sourceId); found != aspects.end()) return found->second;
    float aspect = 1;
    if (SDL_Surface* probe = Rasterize(svg, 256, 256)) {
        if (probe->w > 0 && probe->h > 0) aspect = static_cast<float>(probe->w) / static_cast<float>(probe->h);
        SDL_FreeSurface(probe);
    }
    aspects.emplace(sourceId, aspect);
    return aspect;
}

void SvgTextureCache::BeginFrame() {
    ++frame;
    if (textures.size() > MaxTextures || textureBytes > MaxTextureBytes) {
        // Drop what was not drawn in the last two frames (old window sizes, finished animations).
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.lastUsed + 2 < frame) {
                SDL_DestroyTexture(it->second.texture);
                textureBytes -= Bytes(it->second.width, it->second.height);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    const bool over = rasters.size() > MaxRasters || rasterBytes > MaxRasterBytes;
    bool freed = false;
    for (auto it = rasters.begin(); it != rasters.end();) {
        if (over || it->second.lastUsed + RasterKeptFrames < frame) {
            rasterBytes -= Bytes(it->second.surface->w, it->second.surface->h);
            SDL_FreeSurface(it->second.surface);
            it = rasters.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    // Rasters expire a while after their art was last rasterized, which is when its scratch
    // memory is free too.
    if (freed) ReturnFreedMemory();
}

SDL_Surface* SvgTextureCache::BucketRaster(const std::string& sourceId, const std::string& svg, int w, int h) {
    const std::string key = sourceId + '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (auto found = rasters.find(key); found != rasters.end()) {
        found->second.lastUsed = frame;
        return found->second.surface;
    }
    // SVG art keeps its own aspect when rasterized; a sprite stretched a little to another aspect
    // gets a picture large enough in both directions, so it stays sharp along the stretched side.
    // One stretched far (a plain panel pulled over the screen) is drawn from a picture that fits
    // inside it: the cover rule would rasterize many times the pixels it shows.
    const float aspect = Aspect(sourceId, svg);
    const float stretch = (static_cast<float>(w) / static_cast<float>(h)) / aspect;
    const bool far = stretch > 2.0f || stretch < 0.5f;
    const int coverW = std::max(w, static_cast<int>(std::ceil(h * aspect)));
    const int coverH = std::max(h, static_cast<int>(std::ceil(w / aspect)));
    const int fitW = std::min(w, static_cast<int>(std::ceil(h * aspect)));
    const int fitH = std::min(h, static_cast<int>(std::ceil(w / aspect)));
    const int rw = std::min(MaxSide, std::max(1, far ? fitW : coverW));
    const int rh = std::min(MaxSide, std::max(1, far ? fitH : coverH));
    SDL_Surface* raw = Rasterize(svg, rw, rh);
    SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (surface) {
        SealRoundedEdge(surface);
        rasters.emplace(key, Raster{surface, frame});
        rasterBytes += Bytes(surface->w, surface->h);
    }
    return surface;
}

const SvgTextureCache::Entry* SvgTextureCache::Get(const Sprite& sprite, float pixelWidth, float pixelHeight,
                                                   std::uint32_t tint) {
    const int w = std::min(MaxSide, std::max(1, static_cast<int>(std::lround(pixelWidth))));
    const int h = std::min(MaxSide, std::max(1, static_cast<int>(std::lround(pixelHeight))));
    const std::string sourceId =
        sprite.svg.empty() ? sprite.name : "#" + std::to_string(std::hash<std::string>{}(sprite.svg));
    std::string key = sourceId + '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (tint != NoTint) key += '*' + std::to_string(tint);
    if (auto found = textures.find(key); found != textures.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    if (broken.count(sourceId)) return nullptr;

    // The SVG is rasterized once per size bucket; each exact size on screen is a cheap smooth
    // resample of that, so drawing is a plain copy without scaling (the software renderer's fast path).
    static const std::string none;
    SDL_Surface* picture = sprite.svg.empty() ? Picture(sprite.name) : nullptr;
    const std::string& svg = picture ? none : Source(sprite);
    SDL_Surface* raster = picture       ? picture
                          : svg.empty() ? nullptr
                                        : BucketRaster(sourceId, svg, Bucket(pixelWidth), Bucket(pixelHeight));
    SDL_Surface* exact = raster ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (exact && SDL_SoftStretchLinear(raster, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    if (exact && tint != NoTint) ApplyTint(exact, tint);
    const bool opaque = exact && IsOpaque(exact);
    if (opaque) {
        // Without an alpha channel the texture takes the screen's own format, and copying it is
        // a plain copy of rows.
        if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(exact, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(exact);
            exact = solid;
        }
    }
    SDL_Texture* texture = exact ? SDL_CreateTextureFromSurface(renderer, exact) : nullptr;
    if (exact) SDL_FreeSurface(exact);
    if (!texture) {
        if (!svg.empty()) Log::Write("Unreadable art: " + (sprite.name.empty() ? std::string("inline") : sprite.name));
        broken.insert(sourceId);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Entry entry;
    entry.texture = texture;
    entry.width = w;
    entry.height = h;
    entry.lastUsed = frame;
    entry.opaque = opaque;
    textureBytes += Bytes(w, h);
    return &textures.emplace(std::move(key), entry).first->second;
}

} // namespace zuno
