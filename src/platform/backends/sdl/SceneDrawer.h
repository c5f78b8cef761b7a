#pragma once
#include <filesystem>
#include <vector>

#include "platform/backends/sdl/SvgTextureCache.h"
#include "platform/backends/sdl/TextTextureCache.h"
#include "platform/backends/sdl/WorldView.h"
#include "platform/core/Scene.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

namespace zuno {

class SpriteRenderer;
class TextRenderer;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class RectTransform;

// Draws one frame of a scene with an SDL renderer: the world through the main camera, sorted by
// sorting group, sorting layer, sorting order and creation order; then every canvas in screen
// space on top.
class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, const std::filesystem::path& contentDir, const std::filesystem::path& fontDir);

    // Clears to the main camera's background and draws the world and the canvases.
    void Draw(Scene& scene, Vector2 drawableSize);
    void DrawWorld(Scene& scene, const WorldView& view);
    void DrawUi();

    const WorldView& view() const { return lastView; }
    SvgTextureCache& sprites() { return spriteCache; }
    TextTextureCache& texts() { return textCache; }

private:
    // One thing to draw in the world and where it goes in the drawing order.
    struct Item {
        enum class Kind {
            Sprite,
            Text,
            Mesh,
            Line,
            Particles
        } kind;
        const Component* component;
        int outerLayer, outerOrder; // the sorting group's, or the item's own
        long groupRank;             // creation rank of the group (or of the item when ungrouped)
        int innerLayer, innerOrder; // the item's own inside its group
        long rank;                  // creation rank of the item
    };
    void Collect(Scene& scene);
    void DrawSprite(const SpriteRenderer& sprite);
    void DrawWorldText(const TextRenderer& text);
    void DrawMesh(const MeshRenderer& mesh);
    void DrawLine(const LineRenderer& line);
    void DrawParticles(const ParticleSystem& particles);
    void DrawUiElement(const RectTransform& rect);

    // Draws `texture` with its pivot at `pivotPixel` (SDL coordinates), sized `size`, turned by
    // `degrees` counter-clockwise, mirrored on each axis as asked, tinted by `tint`.
    void Blit(SDL_Texture* texture, const SDL_Rect* source, Vector2 pivotPixel, Vector2 size, Vector2 pivot,
              float degrees, bool flipX, bool flipY, Color tint);
    // The text texture drawn with its anchor point (the alignment point at mid-height) at `anchor`.
    void BlitText(const std::string& text, const TextStyle& style, Vector2 anchor, float degrees, Vector2 mirror);

    SDL_Renderer* renderer;
    SvgTextureCache spriteCache;
    TextTextureCache textCache;
    WorldView lastView;
    std::vector<Item> items;
};

} // namespace zuno
