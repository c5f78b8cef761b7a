#pragma once
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

class RectTransform;

class CustomButton;
class HoldEscToQuit;
class SceneChanger;

// The first scene, "Boot": it holds the long-lived services on objects that survive scene
// loads (the scene changer with its canvas, blinders and spinner, the tween engine, and the
// audio manager that `addAudio` adds), then goes on to `sceneToLoadAtStart`.
class BootScene {
public:
    // Registers "Boot" with the scene manager; `addAudio` runs inside the scene's build.
    static void Register(SceneManager& scenes, std::function<void()> addAudio,
                         std::string sceneToLoadAtStart = SceneNames::Main);
    // Lays the scene out in the current world and returns its scene changer.
    static SceneChanger* Build(const std::function<void()>& addAudio, const std::string& sceneToLoadAtStart);
};

// Adds to the scene being built the small "Hold Esc to quit" hint at the top of the screen,
// on a canvas of its own, and returns its HoldEscToQuit.
HoldEscToQuit* AddHoldEscHint();

// Makes a labelled game button under `parent` (a canvas or a laid-out panel) that runs
// `action` on click, squeezes while pressed and brightens under the pointer. Its image
// (sprite "button") and its caption share the caption colour, as CustomButton expects.
// `position` is the offset of its centre from the parent's centre, in canvas units.
CustomButton* MakeLabelledButton(Transform& parent, const std::string& label, std::function<void()> action,
                                 Vector2 position = {0, 0}, Vector2 size = {280, 76});
// Lays a caption's rectangle over the straight part of its pill button, clear of the rounded ends.
void PlaceCaption(RectTransform* rect);

} // namespace zuno
