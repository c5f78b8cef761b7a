/*
 * Answers circle-overlap queries over the current engine's colliders. A query walks the collider
 * list once, drops candidates with a cheap layer, activity and distance test, and runs the shape's
 * own exact test on those left. Shapes are read from their transforms during the call, so no
 * geometry is kept between queries. The cheap test holds only while BroadRadius bounds the whole
 * shape, so a change to how a shape is placed must be matched there.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace zuno {

namespace {
// The current engine's colliders in creation order (none without an engine).
const std::vector<Collider2D*>& Colliders() {
    // Callers get a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<Collider2D*> none;
    const auto* list = ComponentList<Collider2D>::OfCurrent();
    return list ? list->All() : none;
}

// Layer, activity and a bounding-circle test before the exact shape test.
bool Takes(const Collider2D* c, LayerMask mask, Vector2 center, float radius) {
    const GameObject& go = c->gameObject();
    // The layer must lie in 0..31, because LayerBit shifts a 32-bit one by it.
    if (!(mask & LayerBit(go.layer)) || !c->enabled || !go.ActiveInHierarchy() || !c->IsAlive()) return false;
    const Vector3 p = go.transform().Position();
    const float dx = p.x - center.x, dy = p.y - center.y;
    // Distance is taken from the object's position, not the shape's centre; BroadRadius includes
    // the offset to make up for that.
    const float reach = c->BroadRadius() + radius;
    return dx * dx + dy * dy <= reach * reach;
}

// The circle's centre in the collider's local frame, with the radius scaled per axis.
struct LocalCircle {
    Vector2 center;
    float rx, ry;
};

LocalCircle ToLocal(const Transform& t, Vector2 center, float radius) {
    // Undoes the move, then the turn; scale is divided out per axis below, where an axis scaled to
    // zero gives 0 instead of a division by zero.
    const Vector3 local = t.Rotation().Inverse() * (Vector3(center) - t.Position());
    const Vector3 s = t.LossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    return {{sx > 0 ? local.x / sx : 0, sy > 0 ? local.y / sy : 0}, sx > 0 ? radius / sx : 0, sy > 0 ? radius / sy : 0};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.Dot(ab);
    // Position of the nearest point along the segment, clamped to its ends. For p (5,4), a (0,0),
    // b (2,0) it is 10/4, clamped to 1, so the distance is measured from b and is 5. A segment of
    // no length measures from a.
    const float t = len2 > 0 ? Mathf::Clamp01((p - a).Dot(ab) / len2) : 0;
    return (p - (a + ab * t)).Length();
}
} // namespace

float Collider2D::BroadRadius() const {
    const Vector3 s = transform().LossyScale();
    // The larger axis scale keeps the bound valid however the object is turned.
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    float local = 0;
    switch (shape) {
    case Shape::Box: {
        const Vector2 half = static_cast<const BoxCollider2D*>(this)->size * 0.5f;
        // The sum is never less than the half diagonal and needs no square root: halves of 3 and 4
        // give 7 where the corner is 5 away.
        local = std::fabs(half.x) + std::fabs(half.y);
        break;
    }
    case Shape::Circle: local = std::fabs(static_cast<const CircleCollider2D*>(this)->radius); break;
    case Shape::Polygon:
        for (Vector2 q : static_cast<const PolygonCollider2D*>(this)->points)
            local = std::max(local, std::fabs(q.x) + std::fabs(q.y));
        break;
    }
    // The bound is about the object's position, so the offset widens it. A 1 by 1 box with offset
    // (2,0) at scale 2 gives (1 + 2) * 2 = 6.
    return (local + std::fabs(offset.x) + std::fabs(offset.y)) * scale;
}

Vector2 Collider2D::WorldCenter() const { return transform().TransformPoint(Vector3(offset)).xy(); }

bool BoxCollider2D::OverlapsCircle(Vector2 center, float r) const {
    const Transform& t = transform();
    const Vector3 s = t.LossyScale();
    // A box flattened on either axis overlaps nothing.
    if (s.x == 0 || s.y == 0) return false;
    const LocalCircle c = ToLocal(t, center, r);
    // Test in world units: clamp the centre onto the box, then measure the gap in world scale.
    const Vector2 half = size * 0.5f;
    // A centre already inside the box clamps to itself, which leaves a gap of zero and so an
    // overlap.
    const float cx = Mathf::Clamp(c.center.x, offset.x - half.x, offset.x + half.x);
    const float cy = Mathf::Clamp(c.center.y, offset.y - half.y, offset.y + half.y);
    // The gap goes back to world units because r is in them. With a unit box at scale 2 and a
    // circle at x = 1.5, the local centre 0.75 clamps to 0.5, and 0.25 * 2 gives a gap of 0.5.
    const float dx = (c.center.x - cx) * std::fabs(s.x);
    const float dy = (c.center.y - cy) * std::fabs(s.y);
    return dx * dx + dy * dy <= r * r;
}

bool CircleCollider2D::OverlapsCircle(Vector2 center, float r) const {
    const Vector3 s = transform().LossyScale();
    // Uneven scale doesn't make an ellipse: the larger axis sets the radius, so 0.5 at scale (2,1)
    // becomes 1.
    const float scaled = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const Vector2 d = WorldCenter() - center;
    const float reach = scaled + r;
    return d.Dot(d) <= reach * reach;
}

bool PolygonCollider2D::OverlapsCircle(Vector2 center, float r) const {
    if (points.size() < 3) return false;
    const Transform& t = transform();
    std::vector<Vector2> world;
    world.reserve(points.size());
    // Corners are taken to world space so that edge distances compare directly with r, even under
    // uneven scale.
    for (Vector2 p : points) world.push_back(t.TransformPoint(Vector3(p + offset)).xy());
    // Inside (even-odd rule), or within r of an edge.
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the polygon.
    for (std::size_t i = 0, j = world.size() - 1; i < world.size(); j = i++) {
        const Vector2 a = world[i], b = world[j];
        // The strict comparison on both ends counts a corner lying exactly at the centre's height
        // once, and skips level edges, which would otherwise divide by zero.
        if ((a.y > center.y) != (b.y > center.y) && center.x < (b.x - a.x) * (center.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    if (inside) return true;
    for (std::size_t i = 0, j = world.size() - 1; i < world.size(); j = i++)
        if (DistanceToSegment(center, world[j], world[i]) <= r) return true;
    return false;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    // The first match in list order wins, which need not be the nearest.
    for (Collider2D* c : Colliders())
        if (Takes(c, mask, center, radius) && c->OverlapsCircle(center, radius)) return c;
    return nullptr;
}

void Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) {
    out.clear();
    for (Collider2D* c : Colliders())
        if (Takes(c, mask, center, radius) && c->OverlapsCircle(center, radius)) out.push_back(c);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapCircleAll(center, radius, mask, out);
    return out;
}

std::size_t Physics2D::ColliderCount() {
    // Disabled colliders and those on inactive objects count here, though the queries pass over
    // them.
    const auto& all = Colliders();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const Collider2D* c) { return c->IsAlive(); }));
}

} // namespace zuno
