#pragma once
#include "platform/core/Component.h"

namespace zuno {

// The one-time tutorial steps, in the order the mascot knows them.
enum class Tutorial {
    Intro,
    Word,
    Multiplier,
    Three,
    MultiReset,
    HiScore,
    BigRound
};

// The mascot as the play driver sees it; its behaviour comes with the mascot screen.
class Dude : public Component {
public:
    // Pops up at horizontal position x (from the bottom edge when `down`) to react to a word.
    virtual void NiceAt(float x, bool down, bool veryNice);
    // Asks for a tutorial step; a mascot that has nothing to teach accepts none.
    virtual void ShowTutorial(Tutorial tut);
    // True while a tutorial step is pending; the mascot then spawns the next block itself.
    virtual bool HasSomething() const;
};

} // namespace zuno
