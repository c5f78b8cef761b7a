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

// Sprite art rasterized from SVG for the size it covers on screen. The SVG is rasterized at sizes
// rounded up to quarter-octave buckets, so a window being resized or a sprite being scaled
// re-rasterizes only when the size has changed noticeably; each exact on-screen size is then
// resampled from that raster once, and drawn without scaling.
class SvgTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastUsed = 0;   // frame number
        bool opaque = false; // every pixel fully opaque: drawn as a plain copy, without blending
    };

    SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path artDir);
    ~SvgTextureCache();
    SvgTextureCache(const SvgTextureCache&) = delete;
    SvgTextureCache& operator=(const SvgTextureCache&) = delete;

    // Called once per frame before drawing; lets the cache forget sizes no longer drawn.
    void BeginFrame();
    // A tint packed as 0xRRGGBBAA; white leaves the art as drawn.
    static constexpr std::uint32_t NoTint = 0xFFFFFFFFu;

    // The sprite's art for `pixelWidth × pixelHeight` on screen (rounded to whole pixels), or nullptr when its art is
    // missing or unreadable (logged once per name). With a `tint` its colours and alpha come
    // multiplied by it, so drawing it needs no modulation (the software renderer's slow path).
    const Entry* Get(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint32_t tint = NoTint);
    // A surface of the named art file fitted into `width × height`, keeping the art's aspect (the
    // caller frees it).
    SDL_Surface* LoadSurface(const std::string& name, int width, int height);

    // The smallest bucket size of at least `pixels` (at least 4).
    static int Bucket(float pixels);
    std::size_t Size() const { return textures.size(); }
    std::size_t RasterCount() const { return rasters.size(); }
    void Clear();

private:
    // The SVG text of the sprite (its inline text, or its art file's text), empty if missing.
    const std::string& Source(const Sprite& sprite);
    SDL_Surface* Rasterize(const std::string& svg, int width, int height);
    // The art rasterized at a bucket size, kept as a surface to resample exact sizes from.
    SDL_Surface* BucketRaster(const std::string& sourceId, const std::string& svg, int w, int h);
    // Width over height of the art's own picture.
    float Aspect(const std::string& sourceId, const std::string& svg);
    // Art made at build time as a PNG (the flag atlas), when there is no SVG of that name:
    // art/NAME.png or NAME/NAME.png beside the art folder. Loaded once; null when there is none.
    SDL_Surface* Picture(const std::string& name);

    SDL_Renderer* renderer;
    std::filesystem::path artDir;
    std::unordered_map<std::string, std::string> files; // name -> SVG text (empty when missing)
    struct Raster {
        SDL_Surface* surface = nullptr;
        long lastUsed = 0; // frame number
    };
    std::unordered_map<std::string, Raster> rasters; // source id + bucket size -> raster
    std::unordered_map<std::string, Entry> textures; // source id + exact size -> texture
    std::size_t textureBytes = 0;
    std::size_t rasterBytes = 0;
    long frame = 0;
    std::unordered_map<std::string, float> aspects;         // source id -> width / height
    std::unordered_set<std::string> broken;                 // sources that failed to rasterize
    std::unordered_map<std::string, SDL_Surface*> pictures; // name -> PNG art (null when none)
};

} // namespace zuno
