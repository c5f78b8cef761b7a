#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace zuno {

enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Return,
    Space,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftAlt,
    RightAlt,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Count
};

// The input of one frame. Backends feed raw events between frames; Latch turns them into
// this frame's edges (went down, held, released) at the start of the frame.
class InputState {
public:
    void FeedPointer(Vector2 screenPosition);
    void FeedPrimary(bool down);
    void FeedKey(Key key, bool down);
    void FeedText(const std::string& utf8);
    // The whole text of the field being edited, as a page's own text box holds it after an
    // edit (a phone's keyboard, an input method, a paste): it replaces the field's text.
    void FeedTextReplacement(const std::string& utf8);
    void Latch();

    // Set by a focused text field during a frame, with its text; a backend that shows its own
    // text box (a phone's keyboard) reads it after the frame. Cleared as the next frame starts.
    void RequestTextEntry(const std::string& current) { textEntry = current; }
    const std::optional<std::string>& TextEntryRequest() const { return textEntry; }

    // Something on screen takes every press for itself during this frame (a message waiting to be
    // read): a press or key that goes down in the next frame is used up, and the user interface
    // and the board leave it alone. Asked for again every frame, so nothing stays claimed once
    // its owner is gone.
    void ClaimPresses() { claimNext = true; }

    Vector2 pointer{0, 0};
    bool pressUsed = false;   // the pointer's current (or last) press was taken by a claim
    bool keysUsed = false;    // the keys that went down this frame were taken by a claim
    bool primaryDown = false; // went down this frame
    bool primaryHeld = false;
    bool primaryUp = false; // released this frame
    bool anyKeyDown = false;
    std::string text;                       // text typed this frame (UTF-8)
    std::optional<std::string> replacement; // a field's whole new text, from this frame's edits

    bool KeyDown(Key k) const { return keys[Index(k)].down; }
    bool KeyHeld(Key k) const { return keys[Index(k)].held; }
    bool KeyUp(Key k) const { return keys[Index(k)].up; }

private:
    struct Edge {
        bool down = false, held = false, up = false;
    };
    struct Event {
        enum class Type {
            Primary,
            Key
        } type;
        Key key;
        bool down;
    };
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }

    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys{};
    std::vector<Event> pending;
    Vector2 pendingPointer{0, 0};
    std::string pendingText;
    std::optional<std::string> pendingReplacement;
    std::optional<std::string> textEntry;
    bool claimNext = false;
    bool primaryState = false;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyState{};
};

// Read access to the current frame's input, as game code uses it. The pointer is in screen
// pixels with the origin at the bottom-left, y up; the first touch acts as the pointer.
class Input {
public:
    static Vector2 PointerPosition();
    static bool PrimaryDown();
    static bool PrimaryHeld();
    static bool PrimaryUp();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();
    static const std::string& TextEntered();
    // The edited field's whole new text, when the platform's own text box changed it this frame.
    static const std::optional<std::string>& TextReplacement();
    // Asks for the platform's text box (a phone's keyboard) for this frame, holding `current`.
    static void RequestTextEntry(const std::string& current);
    // See InputState::ClaimPresses.
    static void ClaimPresses();
    // The current press (from its frame down to its release) was taken by a claim.
    static bool PressUsed();
    // This frame's key presses were taken by a claim.
    static bool KeysUsed();
};

} // namespace zuno
