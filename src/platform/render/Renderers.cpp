/*
 * Turns sprites, text, meshes, lines and interface pictures into draw commands in screen pixels.
 * World renderers combine their transform with the list's camera projection in AppendDraw, while
 * interface elements take place, size and turn from the ScreenLayout handed to them. Checks for
 * invisible content come before the first Add or PushVertex, because nothing here takes an entry
 * back out of the list. Meshes and lines push vertices and indices first and close them with one
 * AddTriangles call.
 */
#include "platform/render/Renderers.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/TextMeasure.h"

namespace zuno {

// The upright world box around the four transformed corners; under rotation any of them can be the
// outermost. A 2 by 1 sprite with a central pivot, turned 90 degrees, gives a box 1 wide and 2
// high.
Rect SpriteRenderer::Bounds() const {
    if (!sprite) return {};
    const Transform& t = transform();
    const Vector2 lo{-sprite->pivot.x * sprite->size.x, -sprite->pivot.y * sprite->size.y};
    const Vector2 hi{lo.x + sprite->size.x, lo.y + sprite->size.y};
    const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        const Vector2 w = t.TransformPoint(Vector3(c)).xy();
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

void SpriteRenderer::AppendDraw(DrawList& list) const {
    if (!sprite || color.a <= 0) return;
    const CameraProjection& view = list.projection();
    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    const Vector2 size{sprite->size.x * std::fabs(scale.x) * view.pixelsPerUnit,
                       sprite->size.y * std::fabs(scale.y) * view.pixelsPerUnit};
    if (size.x < 0.5f || size.y < 0.5f) return;
    const Vector2 at = view.WorldToScreen(t.Position()).xy();
    // Off-screen sprites cost nothing: a circle through the farthest corner from the pivot misses the screen.
    const float reach = size.Length();
    // The diagonal covers every rotation as long as the pivot lies within the sprite: at 30 by 40
    // pixels reach is 50, so a sprite at x = -60 is dropped while one at x = -40 can stay.
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > view.screen.x || at.y - reach > view.screen.y) return;
    DrawCommand& c = list.Add(DrawKind::Picture);
    c.position = at;
    c.size = size;
    c.pivot = sprite->pivot;
    c.degrees = t.Rotation().ZDegrees();
    // Size took the absolute scale, so its sign survives only here; a negative x scale and flipX
    // cancel out.
    c.flipX = (scale.x < 0) != flipX;
    c.flipY = scale.y < 0;
    c.color = color;
    c.sprite = sprite.get();
    c.fit = PictureFit::Snapped;
}

TextStyle TextRenderer::Style(float lineHeight, float wrapLines) const {
    TextStyle style;
    style.lineHeight = lineHeight;
    style.bold = bold;
    style.align = align;
    style.richText = richText;
    style.color = color;
    style.wrapLines = wrapLines;
    return style;
}

// Keeps the last result, so unchanged text and measures are not measured again each frame. The
// returned reference is to that single entry, which a call with other values overwrites.
const TextRenderer::Fit& TextRenderer::FitInto(float lineHeight, float minLineHeight, float width, float height) const {
    Fit& f = fitted;
    if (f.source == text && f.lineHeight == lineHeight && f.minLineHeight == minLineHeight && f.width == width &&
        f.height == height)
        return f;
    f = {text, lineHeight, minLineHeight, width, height, lineHeight, text, {0, 0}};
    TextMeasurer* measure = TextMeasure::Current();
    if (!measure) return f;
    const auto fits = [&](const std::string& candidate, float line) {
        // wrapLines counts in line heights, so the pixel width is divided by the height being
        // tried. Each try overwrites f.size, which ends up belonging to the one returned.
        f.size = measure->Measure(candidate, Style(line, width / line));
        return f.size.y <= height + 0.5f;
    };
    // Smaller in steps of about 8 %, then cut word by word at the smallest size.
    for (float line = lineHeight;; line = std::max(minLineHeight, line * 0.92f)) {
        // From 40 with a minimum of 30 the heights tried are 40, 36.8, 33.9, 31.1 and 30; max
        // makes the last try land exactly on the minimum.
        f.shownLineHeight = line;
        if (fits(text, line)) return f;
        if (line <= minLineHeight) break;
    }
    std::string cut = text;
    while (!cut.empty()) {
        const std::size_t space = cut.find_last_of(' ');
        // Drops the last word, or everything when no space is left, so each pass shortens cut and
        // the loop ends. "one two, three" becomes "one two" once the comma is stripped too.
        cut.resize(space == std::string::npos ? 0 : space);
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == ',' || cut.back() == ';')) cut.pop_back();
        f.shown = cut + "\xE2\x80\xA6";
        if (fits(f.shown, f.shownLineHeight)) return f;
    }
    f.shown = "\xE2\x80\xA6";
    fits(f.shown, f.shownLineHeight);
    return f;
}

void TextRenderer::AppendDraw(DrawList& list) const {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const Transform& t = transform();
    const Vector3 scale = t.LossyScale();
    const float pixelsPerUnit = list.projection().pixelsPerUnit;
    float lineHeight = fontSize * std::fabs(scale.y) * pixelsPerUnit;
    if (lineHeight < 1) return;
    const float wrapWidth = maxWidth * std::fabs(scale.x) * pixelsPerUnit;
    float wrap = maxWidth > 0 && scale.y != 0 ? wrapWidth / lineHeight : 0.0f;
    std::string_view shown = text;
    Vector2 size{0, 0};
    if (maxHeight > 0 && maxWidth > 0 && TextMeasure::Current()) {
        const float lineScale = std::fabs(scale.y) * pixelsPerUnit;
        const Fit& f =
            FitInto(lineHeight, std::min(lineHeight, minFontSize * lineScale), wrapWidth, maxHeight * lineScale);
        lineHeight = f.shownLineHeight;
        // Recomputed because the line may have shrunk: 300 pixels are 15 line heights at 20 pixels
        // but 30 at 10, and keeping 15 would wrap at half the width that was measured.
        wrap = wrapWidth / lineHeight;
        shown = f.shown;
        size = f.size;
    }
    DrawCommand& c = list.Add(DrawKind::Text);
    c.position = list.projection().WorldToScreen(t.Position()).xy();
    c.size = size;
    c.degrees = t.Rotation().ZDegrees();
    c.flipX = scale.x < 0;
    c.flipY = scale.y < 0;
    c.color = color;
    c.text = shown;
    c.style = Style(lineHeight, wrap);
}

void TextRenderer::AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const float lineHeight = fontSize * std::fabs(layout.pixelScale.y);
    if (lineHeight < 1) return;
    const Rect& r = layout.rect;
    float x = r.x + r.width * 0.5f;
    // min and max find the true edge when the rectangle's width is negative: x = 100 with width
    // -40 has its left edge at 60 and its right at 100.
    if (align == TextAlign::Left) x = std::min(r.x, r.x + r.width);
    if (align == TextAlign::Right) x = std::max(r.x, r.x + r.width);
    DrawCommand& c = list.Add(DrawKind::Text);
    c.position = {x, r.y + r.height * 0.5f};
    c.degrees = layout.degrees;
    c.color = color;
    c.text = text;
    c.style = Style(lineHeight, maxWidth > 0 ? maxWidth * std::fabs(layout.pixelScale.x) / lineHeight : 0.0f);
    if (fitWidth && std::fabs(r.width) > 0) {
        const float least = minFontSize > 0 ? minFontSize * std::fabs(layout.pixelScale.y) : lineHeight;
        if (!fitAs.empty()) {
            std::string unused;
            // The height found for fitAs becomes the starting height for the real text below; only
            // the height matters here, so the string goes to unused.
            c.style.lineHeight = TextMeasure::Fit(fitAs, c.style, std::fabs(r.width), least, unused);
        }
        c.style.lineHeight = TextMeasure::Fit(text, c.style, std::fabs(r.width), least, fittedLine);
        c.text = fittedLine;
    }
}

void MeshRenderer::AppendDraw(DrawList& list) const {
    if (!mesh) return;
    const Mesh& m = *mesh;
    if (m.vertices.empty() || m.triangles.size() < 3 || color.a <= 0) return;
    const int count = static_cast<int>(m.vertices.size());
    // A mesh with an index out of range is drawn not at all rather than partly.
    for (int index : m.triangles)
        if (index < 0 || index >= count) return;
    const CameraProjection& view = list.projection();
    const Transform& t = transform();
    // Taken before pushing, since indices count from the first vertex pushed; the mesh's own
    // indices can then be used unchanged.
    const int firstVertex = list.VertexCount(), firstIndex = list.IndexCount();
    for (const Vector3& v : m.vertices) list.PushVertex(view.WorldToScreen(t.TransformPoint(v)).xy());
    // Rounds down to whole triangles: 8 indices give 6.
    const std::size_t indexCount = m.triangles.size() / 3 * 3;
    for (std::size_t i = 0; i < indexCount; ++i) list.PushIndex(m.triangles[i]);
    list.AddTriangles(color, firstVertex, firstIndex);
}

void LineRenderer::AppendDraw(DrawList& list) const {
    if (positions.size() < 2 || color.a <= 0) return;
    const CameraProjection& view = list.projection();
    const Transform& t = transform();
    auto onScreen = [&](const Vector3& p) { return view.WorldToScreen(useWorldSpace ? p : t.TransformPoint(p)).xy(); };
    const float half = std::max(width * view.pixelsPerUnit, 1.0f) * 0.5f;
    const int firstVertex = list.VertexCount(), firstIndex = list.IndexCount();
    // Four points make three segments, or four when looped; two points are not looped, as the
    // closing segment would only retrace the first.
    const std::size_t segments = positions.size() - 1 + (loop && positions.size() > 2 ? 1 : 0);
    const Vector2 first = onScreen(positions[0]);
    Vector2 a = first;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector2 b = i + 1 < positions.size() ? onScreen(positions[i + 1]) : first;
        const Vector2 d = b - a;
        const float length = d.Length();
        if (length >= 1e-4f) {
            // Square caps half a width long close the gaps where segments meet at an angle.
            const Vector2 along = d / length * half;
            const Vector2 across{along.y, -along.x};
            // From (0,0) to (10,0) with half = 1 the corners are (-1,-1), (-1,1), (11,1) and
            // (11,-1), a 12 by 2 box.
            const Vector2 corners[4] = {a - along + across, a - along - across, b + along - across, b + along + across};
            const int base = list.VertexCount() - firstVertex;
            for (Vector2 p : corners) list.PushVertex(p);
            for (int k : {0, 1, 2, 0, 2, 3}) list.PushIndex(base + k);
        }
        a = b;
    }
    if (list.VertexCount() > firstVertex) list.AddTriangles(color, firstVertex, firstIndex);
}

namespace {
// A picture filling a UI rectangle exactly; null when there is nothing to see.
DrawCommand* AddScreenPicture(DrawList& list, const ScreenLayout& layout, const Sprite* picture, Color color) {
    const float width = std::fabs(layout.rect.width), height = std::fabs(layout.rect.height);
    if (!picture || color.a <= 0 || width < 0.5f || height < 0.5f) return nullptr;
    DrawCommand& c = list.Add(DrawKind::Picture);
    // Position and pivot both come from the layout, so the picture fills the rectangle whatever
    // the sprite's own pivot is.
    c.position = layout.pivotPoint;
    c.size = {width, height};
    c.pivot = layout.pivot;
    c.degrees = layout.degrees;
    c.color = color;
    c.sprite = picture;
    c.fit = PictureFit::Exact;
    return &c;
}
} // namespace

void Image::AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const {
    AddScreenPicture(list, layout, sprite.get(), color);
}

void RawImage::AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const {
    // Tested before AddScreenPicture, which would already have appended a command.
    if (uvRect.width <= 0 || uvRect.height <= 0) return;
    if (DrawCommand* c = AddScreenPicture(list, layout, texture.get(), color)) c->uvRect = uvRect;
}

} // namespace zuno
