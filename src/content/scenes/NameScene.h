#pragma once
#include "platform/core/Engine.h"

namespace zuno {

// The name entry, "Name": a prompt, the one-line field and a confirm button.
class NameScene {
public:
    static void Build();
    static void Register(SceneManager& scenes);
};

} // namespace zuno
