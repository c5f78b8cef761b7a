#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

class Dude;

// Makes a mascot pop up and go away again at random times and places, as a demonstration.
class DudeDemoer : public Component {
public:
    Ref<Dude> dude;
    // Range of the horizontal distance from the centre at which the mascot pops up.
    float min = 2;
    float max = 6;

    void Start() override;

private:
    void ShowDude();
    void HideDude();
};

} // namespace zuno
