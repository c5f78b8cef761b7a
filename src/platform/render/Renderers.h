#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextStyle.h"

namespace zuno {

// Draws a sprite at its object's transform, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;

    // The world-space bounding box of the drawn sprite (empty without a sprite).
    Rect Bounds() const;
    void AppendDraw(DrawList& list) const override;
};

// Draws a line of text centred on its object. `fontSize` is the line height in world units
// (or in canvas units under a canvas). Rich-text colour tags <color=#RRGGBB>...</color> apply.
class TextRenderer : public Renderer {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool richText = true;
    float maxWidth = 0; // wrap width; 0 means no wrapping
    // Under a canvas: a line too wide for its rectangle is drawn smaller, down to `minFontSize`
    // (0: no smaller), then cut with an ellipsis. The text itself stays as set.
    bool fitWidth = false;
    // With a height (and a wrap width), a text that would run taller is drawn smaller, down to
    // `minFontSize`, and past that cut after a whole word with an ellipsis. Needs the drawing
    // backend's text measure; the text itself is left as it was set.
    float maxHeight = 0;
    float minFontSize = 0;
    // Fitted as if it said this (a neighbour's longer caption), so that texts side by side in
    // rectangles of one width come out at one size.
    std::string fitAs;

    void AppendDraw(DrawList& list) const override;
    void AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const override;

    // What the last drawn frame showed of `text` after fitting it into its box.
    const std::string& Shown() const { return fitted.source == text ? fitted.shown : text; }

private:
    mutable std::string fittedLine; // what a line fitted to its width draws, kept for the frame's draw list
    // Fits `text` into `height` pixels at wrap width `width` pixels, from `lineHeight` down to
    // `minLineHeight`; the result is kept until one of them changes.
    struct Fit {
        std::string source;
        float lineHeight = 0, minLineHeight = 0, width = 0, height = 0;
        float shownLineHeight = 0;
        std::string shown;
        Vector2 size;
    };
    const Fit& FitInto(float lineHeight, float minLineHeight, float width, float height) const;
    mutable Fit fitted;

    // The style at `lineHeight` pixels, wrapping at `wrapLines` line heights (0: no wrapping).
    TextStyle Style(float lineHeight, float wrapLines) const;
};

// Groups the sprites of an object and its children into one drawing position.
class SortingGroup : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
};

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three indices per triangle
};

// The mesh holder: draws a filled mesh in its object's local frame.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    Color color = Color::White();

    void AppendDraw(DrawList& list) const override;
};

// The line drawer: a polyline, closed when `loop` is set.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool loop = false;
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color = Color::White();

    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Drawn as a strip of quads with square caps, at least one pixel wide.
    void AppendDraw(DrawList& list) const override;
};

// A user-interface picture (laid out by a RectTransform under a canvas; not drawn elsewhere).
class Image : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::White();

    void AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const override;
};

// A user-interface picture showing part of a texture.
class RawImage : public Renderer {
public:
    SpriteRef texture;
    Rect uvRect{0, 0, 1, 1};
    Color color = Color::White();

    void AppendScreenDraw(DrawList& list, const ScreenLayout& layout) const override;
};

} // namespace zuno
