#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace zuno {

// Ear clipping of a simple polygon given by its points in order (either winding). The result
// is three indices into the points per triangle, always counter-clockwise, so that a mesh built
// from it faces the camera looking along +z.
class Triangulator {
public:
    static std::vector<int> Triangulate(const std::vector<Vector2>& points);

    // Twice the signed area: positive for counter-clockwise points.
    static float SignedArea2(const std::vector<Vector2>& points);
};

} // namespace zuno
