#include "mascot/Dude.h"

namespace zuno {

void Dude::NiceAt(float, bool, bool) {}

void Dude::ShowTutorial(Tutorial) {}

bool Dude::HasSomething() const { return false; }

} // namespace zuno
