#include "presentation/RandomPosition.h"

#include "platform/core/Random.h"

namespace zuno {

void RandomPosition::Start() {
    // Drawn one statement at a time so the order x, y, z is fixed for a given seed; from the
    // cosmetic stream, so a decoration more or less changes no letter of the game.
    Random& random = Random::Cosmetic();
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    transform().SetPosition({x, y, z});
}

} // namespace zuno
