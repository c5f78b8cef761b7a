#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/TextAsset.h"
#include "platform/ui/RectTransform.h"
#include "sceneflow/CustomButton.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// The live, shown game button with this caption (or, for a switch whose caption is a pair of
// icons, this name) in the current scene, or nullptr.
inline CustomButton* FindButton(Scene& scene, const std::string& caption) {
    for (const auto& o : scene.Objects())
        if (auto* b = o->GetComponent<CustomButton>();
            b && b->text && (b->text->text == caption || (b->text->text.empty() && o->name == caption)) &&
            o->ActiveInHierarchy())
            return b;
    return nullptr;
}

template <class T>
T* FindComponent(Scene& scene) {
    for (const auto& o : scene.Objects())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

// A press and release of the pointer on the centre of `rect`, one frame each.
inline void ClickAt(TestWorld& world, Vector2 screen) {
    world.PointerToScreen(screen);
    world.Step();
    world.Press();
    world.Step();
    world.Release();
    world.Step();
}

inline void Click(TestWorld& world, const Component& control) {
    const auto* rect = control.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    ClickAt(world, rect->ScreenRect().Center());
}

// Clicks the button with `caption`; fails the test when the scene shows none.
inline void ClickButton(TestWorld& world, const std::string& caption) {
    CustomButton* button = FindButton(world.scene(), caption);
    ASSERT_NE(button, nullptr) << "no button '" << caption << "'";
    Click(world, *button);
}

// A key pressed in one frame and released in the next.
inline void Tap(TestWorld& world, Key key) {
    world.KeyDown(key);
    world.Step();
    world.KeyUp(key);
    world.Step();
}

// The play, start and name scenes as the desktop registers them, on `words`. The play scene has
// no decorations, so that what the tests see does not hang on where they fall.
inline void RegisterMenuScenes(SceneManager& scenes, std::shared_ptr<const TextAsset> words) {
    MainSceneOptions main;
    main.wordList = std::move(words);
    main.decorations = 0;
    main.mascot = true;
    main.menus = true;
    RegisterMainScene(scenes, main);
    zuno::RegisterMenuScenes(scenes, main.wordList);
}

// Steps until the scene manager has `name` active, for at most `seconds`.
inline bool StepUntilScene(TestWorld& world, const std::string& name, float seconds = 3) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (world.engine().scenes().ActiveSceneName() == name) return true;
        world.Step();
    }
    return world.engine().scenes().ActiveSceneName() == name;
}

} // namespace zuno::testkit
