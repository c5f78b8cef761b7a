#pragma once
#include "platform/core/Component.h"

namespace zuno {

// Builds a shape's visible body and border from its polygon collider: a filled mesh for the
// mesh holder and a closed outline, standing `outlineOffset` off the shape, for the line drawer.
class GeometryFromColliderScript : public Component {
public:
    float outlineOffset = 0;
    float meshDepth = 0;
    float outlineDepth = 0;

    void GenerateGeometry();
};

} // namespace zuno
