#include "mascot/DudeDemoer.h"

#include "mascot/Dude.h"
#include "platform/core/Random.h"

namespace zuno {

void DudeDemoer::Start() {
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 3.0f), [this] { ShowDude(); });
}

void DudeDemoer::ShowDude() {
    Random& random = Random::Cosmetic();
    const float side = random.Value() < 0.5f ? 1.0f : -1.0f;
    if (Dude* d = dude.Get()) d->ShowAt(side * random.Range(min, max), true, false);
    Invoke("HideDude", random.Range(1.0f, 5.0f), [this] { HideDude(); });
}

void DudeDemoer::HideDude() {
    if (Dude* d = dude.Get()) d->Hide();
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 5.0f), [this] { ShowDude(); });
}

} // namespace zuno
