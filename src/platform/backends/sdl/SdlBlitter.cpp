#include "platform/backends/sdl/SdlBlitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zuno {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }
SDL_Color ToSdlColor(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Pictures whose size changes every frame get textures in bucket sizes no smaller than this,
// scaled when drawn, so the cache does not churn.
constexpr float MinResizedTexture = 16.0f;

// A picture whose size changed within this many frames is still taken as changing, so a tween
// that eases to a stop does not rasterize the sizes it lingers at.
constexpr long ChangingFrames = 3;
// How often, in frames, sizes of renderers no longer drawn are forgotten.
constexpr long ForgetSizesEvery = 600;

std::uint64_t SizeKey(const DrawCommand& c) {
    return static_cast<std::uint64_t>(c.sort.rank) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(c.sprite);
}
} // namespace

SdlBlitter::SdlBlitter(SDL_Renderer* renderer, const std::filesystem::path& contentDir,
                       const std::filesystem::path& fontDir)
    : renderer(renderer), spriteCache(renderer, contentDir / "art"), textCache(renderer, fontDir) {}

SdlBlitter::~SdlBlitter() = default;

void SdlBlitter::SetClip(const Rect* area) {
    if (!area) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const int left = static_cast<int>(std::floor(area->x));
    const int top = static_cast<int>(std::floor(screenHeight - (area->y + area->height)));
    const int right = static_cast<int>(std::ceil(area->x + area->width));
    const int bottom = static_cast<int>(std::ceil(screenHeight - area->y));
    const SDL_Rect r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlBlitter::Clear(Color background, Vector2 screen) {
    SDL_RenderSetClipRect(renderer, nullptr);
    screenHeight = screen.y;
    const SDL_Color bg = ToSdlColor(background);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    spriteCache.BeginFrame();
    textCache.BeginFrame();
    if (++frame % ForgetSizesEvery == 0)
        std::erase_if(sizes, [this](const auto& entry) { return entry.second.seen + ForgetSizesEvery < frame; });
}

void SdlBlitter::Observe(const DrawCommand& c) {
    auto [it, added] = sizes.try_emplace(SizeKey(c), SeenSize{c.size, c.color, frame, -ChangingFrames, 0});
    SeenSize& seen = it->second;
    if (added) return;
    if (std::fabs(seen.size.x - c.size.x) > 0.01f || std::fabs(seen.size.y - c.size.y) > 0.01f) {
        seen.size = c.size;
        seen.changed = frame;
    }
    if (!(seen.tint == c.color)) {
        seen.tint = c.color;
        seen.tintChanged = frame;
    }
    seen.seen = frame;
}

const SdlBlitter::SeenSize* SdlBlitter::Seen(const DrawCommand& c) const {
    auto found = sizes.find(SizeKey(c));
    return found == sizes.end() ? nullptr : &found->second;
}

bool SdlBlitter::SizeIsChanging(const DrawCommand& c) const {
    const SeenSize* seen = Seen(c);
    return seen && frame - seen->changed < ChangingFrames;
}

std::uint32_t SdlBlitter::TintToBake(const DrawCommand& c) const {
    if (c.color == Color::White()) return SvgTextureCache::NoTint;
    const SeenSize* seen = Seen(c);
    if (!seen || frame - seen->tintChanged < ChangingFrames) return SvgTextureCache::NoTint;
    const SDL_Color t = ToSdlColor(c.color);
    return (static_cast<std::uint32_t>(t.r) << 24) | (static_cast<std::uint32_t>(t.g) << 16) |
           (static_cast<std::uint32_t>(t.b) << 8) | t.a;
}

bool SdlBlitter::DrawResized(const DrawCommand& c) {
    const std::uint32_t tint = TintToBake(c);
    const SvgTextureCache::Entry* art =
        spriteCache.Get(*c.sprite, static_cast<float>(SvgTextureCache::Bucket(std::max(c.size.x, MinResizedTexture))),
                        static_cast<float>(SvgTextureCache::Bucket(std::max(c.size.y, MinResizedTexture))), tint);
    if (!art) return false;
    const Color color = tint == SvgTextureCache::NoTint ? c.color : Color::White();
    Blit(art->texture, nullptr, ToSdl(c.position), c.size, c.pivot, c.degrees, c.flipX, c.flipY, color);
    return true;
}

void SdlBlitter::Blit(SDL_Texture* texture, const SDL_Rect* source, Vector2 pivotPixel, Vector2 size, Vector2 pivot,
                      float degrees, bool flipX, bool flipY, Color tint, bool opaque) {
    // The pivot is measured from the bottom-left; SDL measures from the top-left.
    const float fromLeft = (flipX ? 1 - pivot.x : pivot.x) * size.x;
    const float fromTop = (flipY ? pivot.y : 1 - pivot.y) * size.y;
    const SDL_FRect dst{pivotPixel.x - fromLeft, pivotPixel.y - fromTop, size.x, size.y};
    const SDL_Color c = ToSdlColor(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const bool upright = std::fabs(degrees) < 0.01f && flip == 0;
    // Blending an opaque picture gives what a copy gives, at several times the cost per pixel.
    SDL_SetTextureBlendMode(texture, opaque && upright && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (upright) {
        SDL_RenderCopyF(renderer, texture, source, &dst);
    } else {
        const SDL_FPoint center{fromLeft, fromTop};
        // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
        SDL_RenderCopyExF(renderer, texture, source, &dst, -degrees, &center, static_cast<SDL_RendererFlip>(flip));
    }
}

bool SdlBlitter::DrawPicture(const DrawCommand& c) {
    if (!c.sprite) return false;
    const Vector2 at = ToSdl(c.position);
    switch (c.fit) {
    case PictureFit::Snapped: {
        Observe(c);
        if (SizeIsChanging(c)) return DrawResized(c);
        const std::uint32_t tint = TintToBake(c);
        const SvgTextureCache::Entry* art = spriteCache.Get(*c.sprite, c.size.x, c.size.y, tint);
        if (!art) return false;
        // The texture has the on-screen size in whole pixels, so it is copied without resampling;
        // art larger than the biggest texture (a backdrop across an ultrawide screen) is stretched
        // to its size rather than drawn short of the screen's edges.
        Vector2 whole{static_cast<float>(art->width), static_cast<float>(art->height)};
        if (whole.x + 1 < c.size.x || whole.y + 1 < c.size.y) whole = c.size;
        const Color color = tint == SvgTextureCache::NoTint ? c.color : Color::White();
        Blit(art->texture, nullptr, at, whole, c.pivot, c.degrees, c.flipX, c.flipY, color, art->opaque);
        return true;
    }
    case PictureFit::Resized: Observe(c); return DrawResized(c);
    case PictureFit::Exact: break;
    }
    const Rect uv = c.uvRect;
    if (uv == Rect{0, 0, 1, 1}) {
        const SvgTextureCache::Entry* art = spriteCache.Get(*c.sprite, c.size.x, c.size.y);
        if (!art) return false;
        Blit(art->texture, nullptr, at, c.size, c.pivot, c.degrees, c.flipX, c.flipY, c.color, art->opaque);
        return true;
    }
    // The whole picture is rasterized so that the shown part covers the rectangle at full sharpness.
    const SvgTextureCache::Entry* art = spriteCache.Get(*c.sprite, c.size.x / uv.width, c.size.y / uv.height);
    if (!art) return false;
    const float x0 = Mathf::Clamp01(uv.x), x1 = Mathf::Clamp01(uv.x + uv.width);
    const float y0 = Mathf::Clamp01(uv.y), y1 = Mathf::Clamp01(uv.y + uv.height);
    // Rounded inwards: a pixel the part shares with its neighbour in an atlas (a flag's edge, or
    // a neighbour's antialiased border) is left out rather than bled in.
    const int left = static_cast<int>(std::ceil(x0 * static_cast<float>(art->width) - 0.01f));
    const int right = static_cast<int>(std::floor(x1 * static_cast<float>(art->width) + 0.01f));
    const int top = static_cast<int>(std::ceil((1 - y1) * static_cast<float>(art->height) - 0.01f));
    const int bottom = static_cast<int>(std::floor((1 - y0) * static_cast<float>(art->height) + 0.01f));
    const int inset = right - left > 4 && bottom - top > 4 ? 1 : 0;
    const SDL_Rect source{left + inset, top + inset, std::max(1, right - left - 2 * inset),
                          std::max(1, bottom - top - 2 * inset)};
    Blit(art->texture, &source, at, c.size, c.pivot, c.degrees, c.flipX, c.flipY, c.color, art->opaque);
    return true;
}

bool SdlBlitter::TextColourIsSteady(const DrawCommand& c) {
    const Color colour = c.style.color.WithAlpha(1);
    auto [it, added] = sizes.try_emplace(SizeKey(c), SeenSize{{}, colour, frame, -ChangingFrames, frame});
    SeenSize& seen = it->second;
    if (!(seen.tint == colour)) {
        seen.tint = colour;
        seen.tintChanged = frame;
    }
    seen.seen = frame;
    return frame - seen.tintChanged >= ChangingFrames;
}

bool SdlBlitter::DrawText(const DrawCommand& c) {
    const TextTextureCache::Entry* entry = textCache.Get(c.text, c.style, TextColourIsSteady(c));
    if (!entry) return false;
    const float scale = SdlFonts::DrawScale(c.style.lineHeight, entry->lineHeight);
    const Vector2 size{entry->width * scale, entry->height * scale};
    const TextAlign align = c.style.align;
    const float pivotX = align == TextAlign::Left ? 0.0f : align == TextAlign::Right ? 1.0f : 0.5f;
    const Color tint = entry->tinted ? c.style.color : Color::White().WithAlpha(c.style.color.a);
    Blit(entry->texture, nullptr, ToSdl(c.position), size, {pivotX, 0.5f}, c.degrees, c.flipX, c.flipY, tint);
    return true;
}

bool SdlBlitter::DrawTriangles(const DrawCommand& c, std::span<const Vector2> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3) return false;
    const SDL_Color color = ToSdlColor(c.color);
    geometry.clear();
    for (Vector2 v : vertices) {
        const Vector2 p = ToSdl(v);
        geometry.push_back({{p.x, p.y}, color, {0, 0}});
    }
    return SDL_RenderGeometry(renderer, nullptr, geometry.data(), static_cast<int>(geometry.size()), indices.data(),
                              static_cast<int>(indices.size())) == 0;
}

} // namespace zuno
