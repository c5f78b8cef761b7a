/*
 * Cuts a polygon into triangles by removing one corner at a time from a ring of point indices. A
 * corner is cut when it turns left and no other point lies in its triangle; a miss counter detects
 * rounds without progress and ends the loop.
 */
#include "presentation/Triangulator.h"

#include <cstddef>

namespace zuno {

namespace {

// Positive when c lies left of the line from a to b: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

float Triangulator::SignedArea2(const std::vector<Vector2>& points) {
    float sum = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<int> Triangulator::Triangulate(const std::vector<Vector2>& points) {
    std::vector<int> triangles;
    const int n = static_cast<int>(points.size());
    if (n < 3) return triangles;

    // Work on the polygon counter-clockwise so that a convex corner always turns left.
    std::vector<int> ring(static_cast<std::size_t>(n));
    const bool clockwise = SignedArea2(points) < 0;
    // Reversing the order here also makes the emitted triangles counter-clockwise for clockwise
    // input.
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = clockwise ? n - 1 - i : i;
    triangles.reserve(static_cast<std::size_t>(3 * (n - 2)));

    auto at = [&](std::size_t k) { return points[static_cast<std::size_t>(ring[k])]; };
    std::size_t misses = 0;
    std::size_t k = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        const std::size_t prev = (k + m - 1) % m;
        const std::size_t next = (k + 1) % m;
        const Vector2 a = at(prev), b = at(k), c = at(next);
        bool ear = Cross(a, b, c) > 0;
        for (std::size_t j = 0; ear && j < m; ++j) {
            if (j == prev || j == k || j == next) continue;
            const Vector2 p = at(j);
            // InTriangle counts the edges as inside, so a repeated point would block its own
            // twin's ear.
            if (p == a || p == b || p == c) continue;
            if (InTriangle(p, a, b, c)) ear = false;
        }
        if (!ear && misses >= m && Cross(a, b, c) == 0) {
            // A full round without an ear: drop a flat corner, which covers no area.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            misses = 0;
            // Erasing the last entry leaves k one past the end, so it wraps to 0.
            k %= ring.size();
            continue;
        }
        if (!ear && misses >= 2 * m) break; // not a simple polygon: keep what was found
        if (ear) {
            triangles.push_back(ring[prev]);
            triangles.push_back(ring[k]);
            triangles.push_back(ring[next]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            misses = 0;
            // Back to the previous corner, whose angle the cut has just changed.
            k = (k + ring.size() - 1) % ring.size();
        } else {
            ++misses;
            k = next;
        }
    }
    // A flat remainder adds no triangle.
    if (ring.size() == 3 && Cross(at(0), at(1), at(2)) > 0) {
        triangles.push_back(ring[0]);
        triangles.push_back(ring[1]);
        triangles.push_back(ring[2]);
    }
    return triangles;
}

} // namespace zuno
