#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Mascot.h"
#include "mascot/Dude.h"
#include "mascot/DudeClips.h"
#include "mascot/Face.h"
#include "mascot/SpeechBubble.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "presentation/Tweener.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// A mascot on its own, with the camera, the tween engine and an audio manager whose clip at
// sound index i is named "sound i".
struct MascotWorld {
    TestWorld world;
    MascotParts parts;

    explicit MascotWorld(MascotOptions options = NoIntro(), Vector2 screen = {1280, 720}) : world(1, screen) {
        world.MainCamera();
        CreateGameObject("Tweener")->AddComponent<Tweener>();
        AddTestAudio();
        parts = BuildMascot(options);
    }
    static MascotOptions NoIntro() {
        MascotOptions options;
        options.main = false;
        return options;
    }

    Dude& dude() { return *parts.dude; }
    Face& face() { return *parts.face; }
    SpeechBubble& bubble() { return *parts.bubble; }
    Animator& anim() { return *parts.dude->anim; }
    const std::string& Text() { return bubble().textArea->text; }

    // A click of the primary button, down in one frame and up in the next.
    void Click() {
        world.Press();
        world.Step();
        world.Release();
        world.Step();
    }
    // Steps until the bubble has typed its whole message (or `frames` have passed).
    void TypeOut(int frames = 2000) {
        for (int i = 0; i < frames && !bubble().done; ++i) world.Step();
    }
};

} // namespace zuno::testkit
