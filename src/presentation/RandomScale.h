#pragma once
#include "platform/core/Component.h"

namespace zuno {

// Resizes its object by one random factor on its first frame.
class RandomScale : public Component {
public:
    float min = 0.9f;
    float max = 1.1f;

    void Start() override;
};

} // namespace zuno
