#pragma once
#include "platform/core/Component.h"

namespace zuno {

// Picks the music of its scene on the first frame: the menu track for the menus, the play
// track for the play scene. A scene that already plays its track keeps it running.
class SceneMusic : public Component {
public:
    bool menu = true;

    void Start() override;
};

} // namespace zuno
