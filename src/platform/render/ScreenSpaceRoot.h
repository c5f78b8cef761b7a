#pragma once
#include "platform/core/Component.h"

namespace zuno {

// The root of a subtree that is laid out and drawn in screen space (a canvas). The world pass
// of the draw list leaves such subtrees out; their root draws them over the world.
class ScreenSpaceRoot : public Component {};

} // namespace zuno
