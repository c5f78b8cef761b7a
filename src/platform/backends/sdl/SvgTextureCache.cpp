#include "platform/backends/sdl/SvgTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Log.h"

namespace zuno {

namespace {
// Past this many textures the cache starts over, so a long session of resizes cannot grow it
// without bound; everything still needed is rasterized again on the next frame.
constexpr std::size_t MaxTextures = 1024;
constexpr int MaxSide = 4096;
} // namespace

SvgTextureCache::SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer(renderer), artDir(std::move(artDir)) {}

SvgTextureCache::~SvgTextureCache() { Clear(); }

void SvgTextureCache::Clear() {
    for (auto& [key, entry] : textures) SDL_DestroyTexture(entry.texture);
    textures.clear();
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

const SvgTextureCache::Entry* SvgTextureCache::Get(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    const int w = Bucket(pixelWidth), h = Bucket(pixelHeight);
    std::string key = sprite.svg.empty() ? sprite.name : "#" + std::to_string(std::hash<std::string>{}(sprite.svg));
    key += '@' + std::to_string(w) + 'x' + std::to_string(h);
    if (auto found = textures.find(key); found != textures.end()) return &found->second;
    if (broken.count(key)) return nullptr;

    const std::string& svg = Source(sprite);
    SDL_Surface* surface = nullptr;
    if (!svg.empty()) {
        // SVG art keeps its own aspect when rasterized; a sprite stretched to another aspect gets a
        // picture large enough in both directions, so it stays sharp along the stretched side too.
        const float aspect = Aspect(key.substr(0, key.rfind('@')), svg);
        const int rw = std::min(MaxSide, std::max(w, static_cast<int>(std::ceil(h * aspect))));
        const int rh = std::min(MaxSide, std::max(h, static_cast<int>(std::ceil(w / aspect))));
        surface = Rasterize(svg, rw, rh);
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        if (!svg.empty()) Log::Write("Unreadable art: " + (sprite.name.empty() ? std::string("inline") : sprite.name));
        broken.insert(key);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (textures.size() >= MaxTextures) Clear();
    Entry entry;
    entry.texture = texture;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    return &textures.emplace(std::move(key), entry).first->second;
}

} // namespace zuno
