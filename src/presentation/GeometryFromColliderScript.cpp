/*
 * Turns the collider's points into a filled mesh and then a border line. Both start from one array
 * of corners, and the mesh takes its copy before the border pass moves them.
 */
#include "presentation/GeometryFromColliderScript.h"

#include <memory>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/render/Renderers.h"
#include "presentation/Triangulator.h"

namespace zuno {

namespace {

// Near-zero vectors give zero, so coinciding neighbours cause no division by zero.
Vector3 Unit(Vector3 v) {
    const float length = v.Length();
    return length > 0.00001f ? v / length : Vector3::Zero();
}

} // namespace

void GeometryFromColliderScript::GenerateGeometry() {
    const PolygonCollider2D* collider = GetComponent<PolygonCollider2D>();
    if (!collider) return;
    const std::vector<Vector2>& points = collider->points;
    const std::size_t n = points.size();
    if (n == 0) return;

    std::vector<Vector3> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = {points[i].x, points[i].y, meshDepth};

    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = v;
    // The indices fit the mesh because its vertices keep the order of the points.
    mesh->triangles = Triangulator::Triangulate(points);
    if (MeshRenderer* holder = GetComponent<MeshRenderer>()) holder->mesh = std::move(mesh);

    // Rewritten in place: each corner's previous neighbour has already been moved, which the
    // saved outlines of the scenes were made with.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 prev = v[i == 0 ? n - 1 : i - 1];
        const Vector3 next = v[i == n - 1 ? 0 : i + 1];
        const Vector3 d1 = Unit(v[i] - prev);
        const Vector3 d2 = Unit(v[i] - next);
        const Vector3 dir = Unit(d2 - d1);
        // A quarter turn of the bisector: corner (0,0) between (0,1) and (1,0) moves along
        // (-0.71,-0.71), outwards for counter-clockwise points, while clockwise points move
        // inwards for the same positive offset.
        const Vector3 r{-dir.y, dir.x, dir.z};
        v[i].x += r.x * outlineOffset;
        v[i].y += r.y * outlineOffset;
        v[i].z = outlineDepth;
    }

    if (LineRenderer* line = GetComponent<LineRenderer>()) {
        line->useWorldSpace = false;
        line->loop = true;
        line->SetPositions(std::move(v));
    }
}

} // namespace zuno
