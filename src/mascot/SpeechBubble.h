#pragma once
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"

namespace zuno {

class Appearer;
class Face;

// The mascot's speech balloon. It pops up, types a message out in an uneven rhythm with a
// babbling voice, opens the face's mouth on vowels, draws words in parentheses in the highlight
// colour, stops at a "#", and keeps a queue of further messages. The mascot decides when it
// speaks and when a press skips or moves on.
class SpeechBubble : public Component {
public:
    Ref<TextRenderer> textArea;
    Ref<Appearer> appearer;
    Ref<Transform> soundPosition;
    Ref<Face> face;
    // A small "tap to continue" that shows once the message is fully shown (optional).
    Ref<TextRenderer> continueCue;
    Color hiliteColor{1, 0.55f, 0.1f, 1};
    // The balloon's card (optional): resized with its texts on a screen of few pixels.
    Ref<SpriteRenderer> balloon;
    // Half the balloon's drawn width with a small margin, so it can be kept whole on screen.
    float halfWidth = 4.6f;
    // Half the balloon's drawn height.
    float halfHeight = 1.55f;
    // The message is fully shown: typed to its end, stopped at a "#", or skipped.
    bool done = false;

    static constexpr const char* ContinueText = "tap to continue";

    void Start() override;
    void Update() override;

    void ShowMessage(const std::string& str, bool colors);
    void QueMessage(const std::string& str);
    int QueCount() const { return static_cast<int>(messageQue.size()); }
    void PopMessage();
    void CheckQueuedMessages();
    void SkipMessage();
    void Hide();
    void HideAfter(float delay);

    // Sizes the balloon for a view of `pixelsPerUnit` that is `viewWidth` units wide: its texts
    // never read smaller than `MinTextPixels`, the card grows with them as far as the view's
    // width allows, and the message wraps to the wider card.
    void FitTo(float pixelsPerUnit, float viewWidth);
    // An 11 px font: DejaVu Sans sets a line at 1.164 of its size.
    static constexpr float MinTextPixels = 13.0f;

    // "(" and ")" turned into colour tags of `color`.
    static std::string Highlight(const std::string& text, Color color);

    const std::string& Message() const { return message; }
    int MessagePos() const { return messagePos; }
    bool Shown() const { return shown; }

private:
    void ShowText();
    void TypeNext();
    void PlayBubbleSound() const;
    void SetText(const std::string& text);

    std::string message;
    int messagePos = -1;
    bool shown = false;
    bool useColors = true;
    std::deque<std::string> messageQue;
    // The sizes as built, taken on the first fit.
    struct Built {
        bool taken = false;
        Vector2 card{0, 0};
        float textSize = 0, textWidth = 0, cueSize = 0;
        Vector3 textAt{0, 0, 0}, cueAt{0, 0, 0};
    };
    Built built;
};

} // namespace zuno
