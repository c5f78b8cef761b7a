#include "presentation/RandomScale.h"

#include "platform/core/Random.h"

namespace zuno {

void RandomScale::Start() {
    const float f = Random::Shared().Range(min, max);
    transform().SetLocalScale(transform().LocalScale() * f);
}

} // namespace zuno
