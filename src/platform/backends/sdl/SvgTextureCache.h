#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zuno {

// Sprite art rasterized from SVG for the size it covers on screen. Sizes are rounded up to
// quarter-octave buckets, so a window being resized or a sprite being scaled re-rasterizes only
// when the size has changed noticeably; the texture is then drawn scaled to the exact size.
class SvgTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path artDir);
    ~SvgTextureCache();
    SvgTextureCache(const SvgTextureCache&) = delete;
    SvgTextureCache& operator=(const SvgTextureCache&) = delete;

    // The sprite's art for about `pixelWidth × pixelHeight` on screen, or nullptr when its art is
    // missing or unreadable (logged once per name).
    const Entry* Get(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // A surface of the named art file fitted into `width × height`, keeping the art's aspect (the
    // caller frees it).
    SDL_Surface* LoadSurface(const std::string& name, int width, int height);

    // The smallest bucket size of at least `pixels` (at least 4).
    static int Bucket(float pixels);
    std::size_t Size() const { return textures.size(); }
    void Clear();

private:
    // The SVG text of the sprite (its inline text, or its art file's text), empty if missing.
    const std::string& Source(const Sprite& sprite);
    SDL_Surface* Rasterize(const std::string& svg, int width, int height);
    // Width over height of the art's own picture.
    float Aspect(const std::string& sourceId, const std::string& svg);

    SDL_Renderer* renderer;
    std::filesystem::path artDir;
    std::unordered_map<std::string, std::string> files;   // name -> SVG text (empty when missing)
    std::unordered_map<std::string, Entry> textures;      // source id + bucket -> texture
    std::unordered_map<std::string, float> aspects;       // source id -> width / height
    std::unordered_set<std::string> broken;               // keys that failed to rasterize
};

} // namespace zuno
