#pragma once
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/SvgTextureCache.h"
#include "platform/backends/sdl/TextTextureCache.h"
#include "platform/render/Blitter.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;
struct SDL_Vertex;

namespace zuno {

// Rasterizes draw lists with an SDL renderer: sprite art from SVG and texts from TrueType,
// cached as textures at their on-screen sizes, and triangles as SDL geometry. It knows nothing
// of the scene; the order and the placement come with the commands. While it lives it is the
// current text measure, so texts that must fit a box are fitted with its fonts.
class SdlBlitter : public Blitter {
public:
    SdlBlitter(SDL_Renderer* renderer, const std::filesystem::path& contentDir, const std::filesystem::path& fontDir);
    ~SdlBlitter() override;
    SdlBlitter(const SdlBlitter&) = delete;
    SdlBlitter& operator=(const SdlBlitter&) = delete;

    void Clear(Color background, Vector2 screen) override;
    void SetClip(const Rect* area) override;
    bool DrawPicture(const DrawCommand& command) override;
    bool DrawText(const DrawCommand& command) override;
    bool DrawTriangles(const DrawCommand& command, std::span<const Vector2> vertices,
                       std::span<const int> indices) override;

    SvgTextureCache& sprites() { return spriteCache; }
    TextTextureCache& texts() { return textCache; }

private:
    // Engine screen pixels (y up) to SDL's (y down).
    Vector2 ToSdl(Vector2 screenPoint) const { return {screenPoint.x, screenHeight - screenPoint.y}; }
    // Draws `texture` with its pivot at `pivotPixel` (SDL coordinates), sized `size`, turned by
    // `degrees` counter-clockwise, mirrored on each axis as asked, tinted by `tint`.
    void Blit(SDL_Texture* texture, const SDL_Rect* source, Vector2 pivotPixel, Vector2 size, Vector2 pivot,
              float degrees, bool flipX, bool flipY, Color tint, bool opaque = false);
    // True while the picture's on-screen size is changing from frame to frame (a scale tween, a
    // pulse): such a picture is drawn scaled from a cached raster instead of rasterized anew.
    // Updates what is known of the renderer's picture from this frame's command.
    void Observe(const DrawCommand& command);
    bool SizeIsChanging(const DrawCommand& command) const;
    // The tint to rasterize into the picture: a steady tint other than white (a faint backdrop
    // bubble), or none while it changes (a fade) or is white.
    std::uint32_t TintToBake(const DrawCommand& command) const;
    bool DrawResized(const DrawCommand& command);

    // How a renderer drew its picture lately, by renderer and picture.
    struct SeenSize {
        Vector2 size;
        Color tint;
        long seen = 0;        // frame number
        long changed = 0;     // frame number of the last size change
        long tintChanged = 0; // frame number of the last tint change
    };
    const SeenSize* Seen(const DrawCommand& command) const;
    // True once a text's colour has stayed put for a few frames (texts are keyed by renderer).
    bool TextColourIsSteady(const DrawCommand& command);

    SDL_Renderer* renderer;
    SvgTextureCache spriteCache;
    TextTextureCache textCache;
    float screenHeight = 720;
    long frame = 0;
    std::unordered_map<std::uint64_t, SeenSize> sizes;
    std::vector<SDL_Vertex> geometry; // reused between triangle commands
};

} // namespace zuno
