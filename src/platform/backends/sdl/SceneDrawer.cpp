/*
 * Renders a scene through SDL in two passes: world components first, then canvas elements on top.
 * The world pass gathers what can be drawn into a sorted list, and each entry goes to the routine
 * for its kind. Sprites, particles, images and text take textures from two caches and end in one
 * shared blit, while meshes and lines are sent as untextured triangles. These routines read the
 * scale and screen size from the last stored view, so a view must be set before the canvases are
 * drawn.
 */
#include "platform/backends/sdl/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

namespace {
// Clamping comes before the cast because a Uint8 would wrap: 1.2 would give 306 and end up as 50
// instead of 255. Rounding makes 0.5 into 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The soft round dot drawn for particles that have no sprite of their own.
const Sprite& DotSprite() {
    // Built once on first use and then kept, so every particle system without a sprite asks the
    // cache for the same Sprite object.
    static const Sprite dot = [] {
        Sprite s;
        s.name = "particle dot";
        s.svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#fff" stop-opacity="1"/><stop offset="0.55" stop-color="#fff" stop-opacity="0.85"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>)svg";
        return s;
    }();
    return dot;
}

// Accepts null, so the result of a component lookup can be passed straight in.
bool Live(const Component* c) { return c && c->IsAlive() && c->IsActiveAndEnabled(); }
} // namespace

// The renderer is borrowed, not owned: the same pointer goes to both caches and must stay valid
// for as long as this object draws.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const std::filesystem::path& contentDir,
                         const std::filesystem::path& fontDir)
    : renderer(renderer), spriteCache(renderer, contentDir / "art"), textCache(renderer, fontDir) {}

// A missing camera is allowed: the background falls back to a dark blue and the view is still
// built from the drawable size. Both caches are told of the new frame here, before anything asks
// them for a texture; DrawWorld and DrawUi do not do that themselves, nor do they clear the
// screen.
void SceneDrawer::Draw(Scene& scene, Vector2 drawableSize) {
    const Camera* camera = Camera::Main();
    lastView = WorldView::For(camera, drawableSize);
    const SDL_Color bg = ToSdl(camera ? camera->background : Color{0.1f, 0.1f, 0.15f, 1});
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    spriteCache.BeginFrame();
    textCache.BeginFrame();
    DrawWorld(scene, lastView);
    DrawUi();
}

// Rebuilds the item list from nothing on each call. The items hold bare pointers into the scene,
// so they are good only while its components stay alive. Anything without content is dropped here,
// which lets DrawSprite and DrawMesh dereference their sprite or mesh without a null check.
void SceneDrawer::Collect(Scene& scene) {
    items.clear();
    std::unordered_map<const SortingGroup*, long> groupRanks;
    long rank = 0;
    for (const auto& owned : scene.Objects()) {
        const GameObject* object = owned.get();
        // Each object gets a block of 64 ranks and its components count up inside it: the first
        // object's start at 65, the second's at 129. Ranks stay distinct for up to 64 components
        // per object. The step comes before the skips, so hidden objects still use up their block.
        rank += 64;
        if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
        // Objects under a canvas are laid out in screen space and drawn with the canvas.
        if (object->GetComponentInParent<Canvas>()) continue;
        const SortingGroup* group = object->GetComponentInParent<SortingGroup>();
        // A disabled group counts as no group: its members then sort by their own layer and order,
        // and no group further up is tried.
        if (group && !Live(group)) group = nullptr;
        long componentRank = rank;
        for (const auto& part : object->Components()) {
            const Component* c = part.get();
            ++componentRank;
            // The object is already known to be active, so the component's own flag is enough
            // here.
            if (!c->IsAlive() || !c->enabled) continue;
            Item item{};
            int layer = 0, order = 0;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                if (!s->sprite) continue;
                item.kind = Item::Kind::Sprite, layer = s->sortingLayer, order = s->sortingOrder;
            } else if (auto* t = dynamic_cast<const TextRenderer*>(c)) {
                if (t->text.empty()) continue;
                item.kind = Item::Kind::Text, layer = t->sortingLayer, order = t->sortingOrder;
            } else if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
                if (!m->mesh) continue;
                item.kind = Item::Kind::Mesh, layer = m->sortingLayer, order = m->sortingOrder;
            } else if (auto* l = dynamic_cast<const LineRenderer*>(c)) {
                if (l->positions.size() < 2) continue;
                item.kind = Item::Kind::Line, layer = l->sortingLayer, order = l->sortingOrder;
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                if (p->ParticleCount() == 0) continue;
                item.kind = Item::Kind::Particles, layer = p->sortingLayer, order = p->sortingOrder;
            } else {
                continue;
            }
            item.component = c;
            item.rank = componentRank;
            if (group) {
                // emplace keeps the first value, so the group takes the rank of its first drawable
                // member and all later members share it. Two groups with equal layer and order
                // therefore never interleave.
                auto [at, added] = groupRanks.emplace(group, componentRank);
                item.outerLayer = group->sortingLayer, item.outerOrder = group->sortingOrder;
                item.groupRank = at->second;
                item.innerLayer = layer, item.innerOrder = order;
            } else {
                // An ungrouped item competes with whole groups by its own layer and order, and its
                // unique rank settles ties before the inner keys matter.
                item.outerLayer = layer, item.outerOrder = order;
                item.groupRank = componentRank;
                item.innerLayer = item.innerOrder = 0;
            }
            items.push_back(item);
        }
    }
    // The keys run from outermost to innermost, and the item's own rank comes last. That final key
    // matters because std::sort does not keep equal elements in order, and without it overlapping
    // items could swap places between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.outerLayer, a.outerOrder, a.groupRank, a.innerLayer, a.innerOrder, a.rank) <
               std::tie(b.outerLayer, b.outerOrder, b.groupRank, b.innerLayer, b.innerOrder, b.rank);
    });
}

// Stores the view first because the draw routines read it from the member, not from an argument.
// The static casts below are sound because Collect sets the kind only after the matching
// dynamic_cast succeeds.
void SceneDrawer::DrawWorld(Scene& scene, const WorldView& view) {
    lastView = view;
    Collect(scene);
    for (const Item& item : items) {
        switch (item.kind) {
        case Item::Kind::Sprite: DrawSprite(*static_cast<const SpriteRenderer*>(item.component)); break;
        case Item::Kind::Text: DrawWorldText(*static_cast<const TextRenderer*>(item.component)); break;
        case Item::Kind::Mesh: DrawMesh(*static_cast<const MeshRenderer*>(item.component)); break;
        case Item::Kind::Line: DrawLine(*static_cast<const LineRenderer*>(item.component)); break;
        case Item::Kind::Particles: DrawParticles(*static_cast<const ParticleSystem*>(item.component)); break;
        }
    }
}

void SceneDrawer::Blit(SDL_Texture* texture, const SDL_Rect* source, Vector2 pivotPixel, Vector2 size, Vector2 pivot,
                       float degrees, bool flipX, bool flipY, Color tint) {
    // The pivot is measured from the bottom-left; SDL measures from the top-left.
    const float fromLeft = (flipX ? 1 - pivot.x : pivot.x) * size.x;
    // SDL mirrors the picture inside its rectangle, so the pivot moves to the opposite side. With
    // a width of 100 and pivot.x 0.25, the pivot lies 25 pixels from the left, or 75 when flipped.
    const float fromTop = (flipY ? pivot.y : 1 - pivot.y) * size.y;
    const SDL_FRect dst{pivotPixel.x - fromLeft, pivotPixel.y - fromTop, size.x, size.y};
    const SDL_Color c = ToSdl(tint);
    // Colour and alpha modulation stay on the texture, and cached textures are shared between
    // objects, so both are set before every copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (std::fabs(degrees) < 0.01f && flip == 0) {
        SDL_RenderCopyF(renderer, texture, source, &dst);
    } else {
        const SDL_FPoint center{fromLeft, fromTop};
        // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
        SDL_RenderCopyExF(renderer, texture, source, &dst, -degrees, &center, static_cast<SDL_RendererFlip>(flip));
    }
}

void SceneDrawer::DrawSprite(const SpriteRenderer& drawn) {
    if (drawn.color.a <= 0) return;
    const Sprite& sprite = *drawn.sprite;
    const Transform& t = drawn.transform();
    const Vector3 scale = t.LossyScale();
    // Only the magnitude of the scale sets the size; its sign becomes a mirror flag in the blit
    // below. A negative x scale together with flipX cancels out.
    const Vector2 size{sprite.size.x * std::fabs(scale.x) * lastView.pixelsPerUnit,
                       sprite.size.y * std::fabs(scale.y) * lastView.pixelsPerUnit};
    if (size.x < 0.5f || size.y < 0.5f) return;
    const Vector2 at = lastView.ToPixels(t.Position());
    // Off-screen sprites cost nothing: a circle through the farthest corner from the pivot misses the screen.
    const float reach = size.Length();
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > lastView.screen.x || at.y - reach > lastView.screen.y)
        return;
    const SvgTextureCache::Entry* art = spriteCache.Get(sprite, size.x, size.y);
    if (!art) return;
    // The texture has the on-screen size in whole pixels, so it is copied without resampling.
    const Vector2 whole{static_cast<float>(art->width), static_cast<float>(art->height)};
    Blit(art->texture, nullptr, at, whole, sprite.pivot, t.Rotation().ZDegrees(), (scale.x < 0) != drawn.flipX,
         scale.y < 0, drawn.color);
}

void SceneDrawer::BlitText(const std::string& text, const TextStyle& style, Vector2 anchor, float degrees,
                           Vector2 mirror) {
    const TextTextureCache::Entry* entry = textCache.Get(text, style);
    if (!entry) return;
    // Whole point sizes land within a few percent of the wanted height; drawing those unscaled
    // keeps the glyphs crisp and the copy fast.
    float scale = style.lineHeight / entry->lineHeight;
    // A wanted height of 30 with a 29 pixel texture gives 1.03 and is drawn unscaled; with a 20
    // pixel texture it gives 1.5 and is stretched.
    if (std::fabs(scale - 1) < 0.05f) scale = 1;
    const Vector2 size{entry->width * scale, entry->height * scale};
    const float pivotX = style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Right ? 1.0f : 0.5f;
    // Modulating by white leaves the colours inside the texture as they are, so an untinted entry
    // takes only the alpha from the style.
    const Color tint = entry->tinted ? style.color : Color::White().WithAlpha(style.color.a);
    Blit(entry->texture, nullptr, anchor, size, {pivotX, 0.5f}, degrees, mirror.x < 0, mirror.y < 0, tint);
}

void SceneDrawer::DrawWorldText(const TextRenderer& text) {
    if (text.color.a <= 0 || text.fontSize <= 0) return;
    const Transform& t = text.transform();
    const Vector3 scale = t.LossyScale();
    TextStyle style;
    // Glyph size follows the vertical scale alone. The horizontal scale affects the wrap width
    // and, through its sign, mirroring, but does not stretch the letters.
    style.lineHeight = text.fontSize * std::fabs(scale.y) * lastView.pixelsPerUnit;
    if (style.lineHeight < 1) return;
    style.bold = text.bold;
    style.align = text.align;
    style.richText = text.richText;
    style.color = text.color;
    // The wrap width is expressed in line heights, so the pixel scale cancels out and zooming does
    // not move the line breaks. A maxWidth of 10 at fontSize 2 and scale 1 gives 5.
    if (text.maxWidth > 0 && scale.y != 0)
        style.wrapLines = text.maxWidth * std::fabs(scale.x) / (text.fontSize * std::fabs(scale.y));
    BlitText(text.text, style, lastView.ToPixels(t.Position()), t.Rotation().ZDegrees(), {scale.x, scale.y});
}

void SceneDrawer::DrawMesh(const MeshRenderer& holder) {
    const Mesh& mesh = *holder.mesh;
    if (mesh.vertices.empty() || mesh.triangles.size() < 3 || holder.color.a <= 0) return;
    const int count = static_cast<int>(mesh.vertices.size());
    // A mesh with an index out of range is drawn not at all rather than partly.
    for (int index : mesh.triangles)
        if (index < 0 || index >= count) return;
    const Transform& t = holder.transform();
    const SDL_Color c = ToSdl(holder.color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) {
        const Vector2 p = lastView.ToPixels(t.TransformPoint(v));
        vertices.push_back({{p.x, p.y}, c, {0, 0}});
    }
    // Drops a trailing incomplete triangle: 8 indices become 6.
    const int indexCount = static_cast<int>(mesh.triangles.size() / 3 * 3);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), count, mesh.triangles.data(), indexCount);
}

void SceneDrawer::DrawLine(const LineRenderer& line) {
    if (line.color.a <= 0) return;
    const Transform& t = line.transform();
    std::vector<Vector2> points;
    points.reserve(line.positions.size() + 1);
    for (const Vector3& p : line.positions)
        points.push_back(lastView.ToPixels(line.useWorldSpace ? p : t.TransformPoint(p)));
    // With only two points, closing the loop would just draw the same segment again.
    if (line.loop && points.size() > 2) points.push_back(points.front());
    // Lines never get thinner than one pixel: a width of 0.01 at 50 pixels per unit would be 0.5
    // and is raised to 1.
    const float half = std::max(line.width * lastView.pixelsPerUnit, 1.0f) * 0.5f;
    const SDL_Color c = ToSdl(line.color);
    std::vector<SDL_Vertex> quads;
    std::vector<int> indices;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i], b = points[i + 1];
        const Vector2 d = b - a;
        const float length = d.Length();
        // Coinciding points have no direction, and dividing by their length would give invalid
        // corners.
        if (length < 1e-4f) continue;
        // Square caps half a width long close the gaps where segments meet at an angle.
        const Vector2 along = d / length * half;
        const Vector2 across{-along.y, along.x};
        // For a segment from (0,0) to (10,0) with a half width of 2, the corners are (-2,2),
        // (-2,-2), (12,-2) and (12,2).
        const Vector2 corners[4] = {a - along + across, a - along - across, b + along - across, b + along + across};
        const int base = static_cast<int>(quads.size());
        for (Vector2 p : corners) quads.push_back({{p.x, p.y}, c, {0, 0}});
        // Two triangles share the diagonal from corner 0 to corner 2. Adding `base` points them at
        // this segment's own four vertices, so the whole line goes out in one call.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    if (!quads.empty())
        SDL_RenderGeometry(renderer, nullptr, quads.data(), static_cast<int>(quads.size()), indices.data(),
                           static_cast<int>(indices.size()));
}

void SceneDrawer::DrawParticles(const ParticleSystem& system) {
    const Sprite& sprite = system.sprite ? *system.sprite : DotSprite();
    for (const Particle& p : system.Particles()) {
        if (p.color.a <= 0) continue;
        const Vector2 size = sprite.size * (p.size * lastView.pixelsPerUnit);
        if (size.x < 0.5f || size.y < 0.5f) continue;
        // Particles shrink and grow all the time: their textures come in bucket sizes (no smaller
        // than 16 pixels) and are scaled when drawn, so the cache does not churn.
        const SvgTextureCache::Entry* art =
            spriteCache.Get(sprite, static_cast<float>(SvgTextureCache::Bucket(std::max(size.x, 16.0f))),
                            static_cast<float>(SvgTextureCache::Bucket(std::max(size.y, 16.0f))));
        // All particles of a system share one sprite, so a missing texture ends the whole system,
        // not just this particle.
        if (!art) return;
        // The true size is passed, not the bucket size: a 5 pixel particle uses a texture
        // requested for at least 16 pixels and is shrunk here.
        Blit(art->texture, nullptr, lastView.ToPixels(system.WorldPosition(p)), size, sprite.pivot,
             system.WorldRotation(p), false, false, p.color);
    }
}

void SceneDrawer::DrawUi() {
    for (const Canvas* canvas : Canvas::AllInDrawOrder())
        for (const RectTransform* rect : canvas->ElementsInDrawOrder()) DrawUiElement(*rect);
}

// One element can carry an image, a raw image and a text; they are drawn in that order, so the
// text ends up on top.
void SceneDrawer::DrawUiElement(const RectTransform& layout) {
    const GameObject& object = layout.gameObject();
    const Rect r = layout.ScreenRect();
    const float screenHeight = lastView.screen.y;
    const float width = std::fabs(r.width), height = std::fabs(r.height);
    const Vector2 pivotOnScreen = layout.ScreenPivot();
    // Layout measures y up from the bottom and SDL down from the top: on a 720 pixel screen a
    // pivot at 100 becomes 620.
    const Vector2 pivotPixel{pivotOnScreen.x, screenHeight - pivotOnScreen.y};
    const float degrees = object.transform().Rotation().ZDegrees();

    if (const Image* image = object.GetComponent<Image>();
        Live(image) && image->sprite && image->color.a > 0 && width >= 0.5f && height >= 0.5f) {
        if (const auto* art = spriteCache.Get(*image->sprite, width, height))
            Blit(art->texture, nullptr, pivotPixel, {width, height}, layout.pivot, degrees, false, false, image->color);
    }
    if (const RawImage* raw = object.GetComponent<RawImage>();
        Live(raw) && raw->texture && raw->color.a > 0 && width >= 0.5f && height >= 0.5f) {
        const Rect uv = raw->uvRect;
        if (uv.width > 0 && uv.height > 0) {
            // The whole picture is rasterized so that the shown part covers the rectangle at full sharpness.
            if (const auto* art = spriteCache.Get(*raw->texture, width / uv.width, height / uv.height)) {
                // With uvRect x 0.25 and width 0.5, an element 200 pixels wide asks for a 400
                // pixel picture and copies columns 100 to 300.
                const float x0 = Mathf::Clamp01(uv.x), x1 = Mathf::Clamp01(uv.x + uv.width);
                const float y0 = Mathf::Clamp01(uv.y), y1 = Mathf::Clamp01(uv.y + uv.height);
                // The uv origin is at the bottom, so the top edge of the source is 1 - y1. The
                // minimum of 1 keeps a very thin slice from rounding to an empty rectangle.
                const SDL_Rect source{static_cast<int>(std::lround(x0 * art->width)),
                                      static_cast<int>(std::lround((1 - y1) * art->height)),
                                      std::max(1, static_cast<int>(std::lround((x1 - x0) * art->width))),
                                      std::max(1, static_cast<int>(std::lround((y1 - y0) * art->height)))};
                Blit(art->texture, &source, pivotPixel, {width, height}, layout.pivot, degrees, false, false,
                     raw->color);
            }
        }
    }
    if (const TextRenderer* text = object.GetComponent<TextRenderer>();
        Live(text) && !text->text.empty() && text->color.a > 0 && text->fontSize > 0) {
        const Vector2 unit = layout.PixelScale();
        TextStyle style;
        style.lineHeight = text->fontSize * std::fabs(unit.y);
        if (style.lineHeight < 1) return;
        style.bold = text->bold;
        style.align = text->align;
        style.richText = text->richText;
        style.color = text->color;
        // Same measure as in the world: the line height already contains the font size and the
        // vertical scale.
        if (text->maxWidth > 0) style.wrapLines = text->maxWidth * std::fabs(unit.x) / style.lineHeight;
        // Text hangs from the middle height of the rectangle and from the edge its alignment
        // names, not from the layout pivot, and it also turns about that point.
        const float middle = screenHeight - (r.y + r.height * 0.5f);
        float x = r.x + r.width * 0.5f;
        // The min and max allow for a negative width: x 100 with width -40 has its left edge at 60
        // and its right edge at 100.
        if (text->align == TextAlign::Left) x = std::min(r.x, r.x + r.width);
        if (text->align == TextAlign::Right) x = std::max(r.x, r.x + r.width);
        BlitText(text->text, style, {x, middle}, degrees, {1, 1});
    }
}

} // namespace zuno
