#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// Places its object at a random world position inside a box on its first frame.
class RandomPosition : public Component {
public:
    Vector3 min;
    Vector3 max;

    void Start() override;
};

} // namespace zuno
