/*
 * Drives the Escape hint panel by polling the key each frame: a press shows it, holding adds up
 * time towards quitting, and a delayed call hides it. Showing and hiding share the same two
 * sounds.
 */
#include "input/HoldEscToQuit.h"

#include "audio/PlaySound.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "presentation/Tweener.h"

namespace zuno {

void HoldEscToQuit::Start() {
    // Save the layout's scale before hiding overwrites it; the show tween needs it as its target.
    targetSize = transform().LocalScale();
    transform().SetLocalScale(hiddenSize);
}

void HoldEscToQuit::Update() {
    if (Input::GetKeyDown(Key::Escape)) {
        if (Tweener* tweener = Tweener::Instance.Get())
            tweener->ScaleTo(&transform(), targetSize, speed, 0, TweenEasings::BounceEaseOut);
        PlayFeedback();
    }
    // Separate short presses must not add up to a quit.
    if (Input::GetKeyUp(Key::Escape)) escHeldFor = 0;
    if (Input::GetKey(Key::Escape)) {
        // Scaled time: a paused game never quits this way.
        escHeldFor += Time::DeltaTime();
        // Re-armed on every held frame, so the countdown effectively starts at the release.
        CancelInvoke("HideText");
        Invoke("HideText", 2, [this] { HideText(); });
    }
    if (escHeldFor > 1.5f) {
        Log::Write("Quit");
        Application::Quit();
    }
}

void HoldEscToQuit::HideText() {
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->ScaleTo(&transform(), hiddenSize, speed, 0, TweenEasings::QuarticEaseIn);
    PlayFeedback();
}

void HoldEscToQuit::PlayFeedback() {
    const Vector3 at = transform().Position();
    PlaySound(Sound::EscapePanel, at, 0.5f);
    PlaySound(Sound::EscapePanelEcho, at, 0.75f);
}

} // namespace zuno
