#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Math.h"

namespace zuno {

using LayerMask = std::uint32_t;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

// A 2D collision shape on its object. Shapes are read from the object's world transform at
// query time; there is no simulation. Inactive objects and disabled colliders take no part.
class Collider2D : public Component {
public:
    enum class Shape {
        Box,
        Circle,
        Polygon
    };
    explicit Collider2D(Shape shape) : shape(shape) {}

    Vector2 offset{0, 0};
    const Shape shape;

    // True when the shape overlaps the circle (world units).
    virtual bool OverlapsCircle(Vector2 center, float radius) const = 0;
    // The world position of the shape's centre.
    Vector2 WorldCenter() const;
    // A radius around the object's position that the shape never leaves (cheap rejection).
    float BroadRadius() const;

private:
    ComponentList<Collider2D>::Membership membership{this};
};

// An axis-aligned box in the object's local frame (turned with the object).
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vector2 size{1, 1};
    bool OverlapsCircle(Vector2 center, float radius) const override;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float radius = 0.5f;
    bool OverlapsCircle(Vector2 center, float radius) const override;
};

// A simple polygon, points in the object's local frame, in order around the shape.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() : Collider2D(Shape::Polygon) {}
    std::vector<Vector2> points;
    bool OverlapsCircle(Vector2 center, float radius) const override;
};

// The two questions the game asks of 2D physics, over the current engine's colliders. Results
// come in collider creation order.
class Physics2D {
public:
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, LayerMask mask);
    // The same, filling `out` (cleared first) to avoid an allocation per query.
    static void OverlapCircleAll(Vector2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out);
    // The live colliders of the current engine.
    static std::size_t ColliderCount();
};

} // namespace zuno
