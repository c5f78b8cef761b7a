#include "mascot/DudeDemoer.h"

#include "mascot/Dude.h"
#include "platform/core/Random.h"

namespace zuno {

void DudeDemoer::Start() {
    if (!RequireFields({{"dude", dude}})) return;
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 3.0f), [this] { ShowDude(); });
}

void DudeDemoer::ShowDude() {
    Random& random = Random::Cosmetic();
    const float side = random.Value() < 0.5f ? 1.0f : -1.0f;
    dude->ShowAt(side * random.Range(min, max), true, false);
    Invoke("HideDude", random.Range(1.0f, 5.0f), [this] { HideDude(); });
}

void DudeDemoer::HideDude() {
    dude->Hide();
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 5.0f), [this] { ShowDude(); });
}

} // namespace zuno
