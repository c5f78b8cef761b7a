#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace zuno {

// A picture to draw: the name of its art (an SVG file in the content folder, or inline SVG
// text), its size in world units at scale 1, and its pivot (0..1, from the bottom-left).
struct Sprite {
    std::string name;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    std::string svg; // inline art; empty means content/art/<name>.svg

    static std::shared_ptr<const Sprite> Make(std::string name, Vector2 size = {1, 1}, Vector2 pivot = {0.5f, 0.5f}) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->size = size;
        s->pivot = pivot;
        return s;
    }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

} // namespace zuno
