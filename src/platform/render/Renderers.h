#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace zuno {

// Drawing order: sorting layer first, then order within the layer (higher draws on top).
struct SortKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// Draws a sprite at its object's transform, tinted by `color`.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false;

    // The world-space bounding box of the drawn sprite (empty without a sprite).
    Rect Bounds() const;
};

enum class TextAlign {
    Left,
    Center,
    Right
};

// Draws a line of text centred on its object. `fontSize` is the line height in world units
// (or in canvas units under a canvas). Rich-text colour tags <color=#RRGGBB>...</color> apply.
class TextRenderer : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool richText = true;
    float maxWidth = 0; // wrap width; 0 means no wrapping
    int sortingLayer = 0;
    int sortingOrder = 0;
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
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Color color = Color::White();
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// The line drawer: a polyline, closed when `loop` is set.
class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    bool loop = false;
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color = Color::White();
    int sortingLayer = 0;
    int sortingOrder = 0;

    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }
};

// A user-interface picture (laid out by a RectTransform under a canvas).
class Image : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
};

// A user-interface picture showing part of a texture.
class RawImage : public Component {
public:
    SpriteRef texture;
    Rect uvRect{0, 0, 1, 1};
    Color color = Color::White();
};

} // namespace zuno
