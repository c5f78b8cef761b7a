#include "presentation/Rotator.h"

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace zuno {

// The starting angle is a look only, drawn from the cosmetic stream.
void Rotator::Start() { angle = Random::Cosmetic().Value() * 360; }

void Rotator::Update() {
    angle += speed * Time::DeltaTime() * 60;
    transform().SetLocalRotation(Quaternion::AngleZ(angle));
}

} // namespace zuno
