/*
 * Collects raw input between frames and turns it into one frame's state. The feed methods only
 * fill pending buffers; Latch then moves these into the public fields, which the static Input
 * functions read from the current engine. Values therefore stay the same through a frame, however
 * often they are asked for.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace zuno {

void InputState::FeedPointer(Vector2 screenPosition) { pendingPointer = screenPosition; }
void InputState::FeedPrimary(bool down) { pending.push_back({Event::Type::Primary, Key::Unknown, down}); }
void InputState::FeedKey(Key key, bool down) { pending.push_back({Event::Type::Key, key, down}); }
void InputState::FeedText(const std::string& utf8) { pendingText += utf8; }
// Each call overwrites the last, as it carries the whole text, while typed text above is appended.
void InputState::FeedTextReplacement(const std::string& utf8) { pendingReplacement = utf8; }

void InputState::Latch() {
    primaryDown = primaryUp = false;
    anyKeyDown = false;
    for (auto& k : keys) k.down = k.up = false;
    // A press and a release within one frame both count, so a quick tap is never lost.
    for (const Event& e : pending) {
        if (e.type == Event::Type::Primary) {
            // Only a change of state makes an edge, so repeated down events for a held button give
            // no new press. From released, down then up sets both edges and leaves held false.
            if (e.down && !primaryState) primaryDown = true;
            if (!e.down && primaryState) primaryUp = true;
            primaryState = e.down;
        } else {
            const std::size_t i = Index(e.key);
            if (e.down && !keyState[i]) {
                keys[i].down = true;
                anyKeyDown = true;
            }
            if (!e.down && keyState[i]) keys[i].up = true;
            keyState[i] = e.down;
        }
    }
    pending.clear();
    // Takes the claim made during the previous frame and clears it, so it must be renewed each
    // frame.
    const bool claimed = std::exchange(claimNext, false);
    // Changes only on a new press, so the answer holds through the drag and release, even if the
    // claim ends meanwhile.
    if (primaryDown) pressUsed = claimed;
    // Worked out afresh every frame, unlike pressUsed, so it covers only keys that went down now.
    keysUsed = anyKeyDown && claimed;
    primaryHeld = primaryState;
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].held = keyState[i];
    pointer = pendingPointer;
    // Swapping hands over the typed text; the clear then drops last frame's text, which landed in
    // the pending buffer.
    text.swap(pendingText);
    pendingText.clear();
    replacement = std::exchange(pendingReplacement, std::nullopt);
    // A focused field must ask again in each frame, or the request lapses here.
    textEntry.reset();
}

namespace {
const InputState& Current() { return Engine::Require().input(); }
} // namespace

Vector2 Input::PointerPosition() { return Current().pointer; }
bool Input::PrimaryDown() { return Current().primaryDown; }
bool Input::PrimaryHeld() { return Current().primaryHeld; }
bool Input::PrimaryUp() { return Current().primaryUp; }
bool Input::GetKeyDown(Key key) { return Current().KeyDown(key); }
bool Input::GetKey(Key key) { return Current().KeyHeld(key); }
bool Input::GetKeyUp(Key key) { return Current().KeyUp(key); }
// A pointer press counts as a key here, though InputState keeps the two apart.
bool Input::AnyKeyDown() { return Current().anyKeyDown || Current().primaryDown; }
const std::string& Input::TextEntered() { return Current().text; }
const std::optional<std::string>& Input::TextReplacement() { return Current().replacement; }
void Input::RequestTextEntry(const std::string& current) { Engine::Require().input().RequestTextEntry(current); }
void Input::ClaimPresses() { Engine::Require().input().ClaimPresses(); }
bool Input::PressUsed() { return Current().pressUsed; }
bool Input::KeysUsed() { return Current().keysUsed; }

} // namespace zuno
