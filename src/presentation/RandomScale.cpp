#include "presentation/RandomScale.h"

#include "platform/core/Random.h"

namespace zuno {

void RandomScale::Start() {
    // A look only: the cosmetic stream, so decorations leave the rules' draws alone.
    const float f = Random::Cosmetic().Range(min, max);
    transform().SetLocalScale(transform().LocalScale() * f);
}

} // namespace zuno
