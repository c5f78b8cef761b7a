/*
 * Types the current message into the balloon a character at a time, and separately scales the
 * balloon to the view. ShowMessage clears the text and schedules ShowText, which moves messagePos
 * to 0; from then on TypeNext, run by Update, reveals characters until done is set. A negative
 * messagePos or a set done holds typing back. Queued messages wait until PopMessage or
 * CheckQueuedMessages hands one to ShowMessage.
 */
#include "mascot/SpeechBubble.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/PlaySound.h"
#include "mascot/Face.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "presentation/Appearer.h"

namespace zuno {

namespace {

bool IsVowel(char c) {
    switch (c) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y': return true;
    default: return false;
    }
}

// Clamping keeps a channel to two hex digits even for a colour outside 0 to 1: 0.55 gives 140.25,
// rounds to 140 and prints as 8C.
int Channel(float v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); }

} // namespace

std::string SpeechBubble::Highlight(const std::string& text, Color color) {
    // Exactly "#", six digits and the terminating null.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
    const std::string open = std::string("<color=") + hex + ">";
    static const std::string close = "</color>";
    std::string out;
    // One highlighted word adds 21 characters: tags of 15 and 8 replace two parentheses. More
    // words only cost a reallocation.
    out.reserve(text.size() + 32);
    for (const char c : text) {
        if (c == '(')
            out += open;
        else if (c == ')')
            out += close;
        else
            out += c;
    }
    return out;
}

void SpeechBubble::Start() {
    RequireFields({{"textArea", textArea}, {"appearer", appearer}, {"soundPosition", soundPosition}, {"face", face}});
}

void SpeechBubble::Update() {
    TypeNext();
    // Nothing else tells a new player that a press goes on.
    if (TextRenderer* cue = continueCue.Get()) cue->enabled = shown && done;
}

void SpeechBubble::ShowMessage(const std::string& str, bool colors) {
    appearer->Show();
    PlayBubbleSound();
    message = str;
    useColors = colors;
    done = false;
    shown = true;
    SetText("");
    // A message that starts over must not be restarted again by the pop-up of the one before.
    messagePos = -1;
    CancelInvoke("ShowText");
    Invoke("ShowText", 0.2f, [this] { ShowText(); });
}

void SpeechBubble::ShowText() { messagePos = 0; }

void SpeechBubble::QueMessage(const std::string& str) { messageQue.push_back(str); }

void SpeechBubble::PopMessage() {
    if (messageQue.empty()) return;
    // Copied first, since pop_front destroys the element.
    const std::string next = messageQue.front();
    messageQue.pop_front();
    ShowMessage(next, true);
}

void SpeechBubble::CheckQueuedMessages() {
    // A fully typed message still counts as shown, so the queue waits until Hide clears the flag.
    if (!messageQue.empty() && !shown) PopMessage();
}

void SpeechBubble::SkipMessage() {
    // A skip during the opening delay would otherwise have messagePos set back to 0 afterwards.
    CancelInvoke("ShowText");
    done = true;
    messagePos = -1;
    SetText(useColors ? Highlight(message, hiliteColor) : message);
}

void SpeechBubble::Hide() {
    appearer->Hide();
    PlayBubbleSound();
    shown = false;
    SetText("");
}

void SpeechBubble::HideAfter(float delay) {
    Invoke("Hide", delay, [this] { Hide(); });
}

// One step of typing: about six frames in ten reveal the next character.
void SpeechBubble::TypeNext() {
    // The roll is made per frame, so typing speed follows the frame rate: about 36 characters a
    // second at 60 frames.
    if (Random::Cosmetic().Value() < 0.4f) return;
    if (messagePos < 0 || done) return;
    // A character is revealed whole: a UTF-8 sequence never shows in part.
    std::size_t count = static_cast<std::size_t>(messagePos) + 1;
    while (count < message.size() && (static_cast<unsigned char>(message[count]) & 0xC0) == 0x80) ++count;
    // Counts bytes revealed, not characters: a two-byte letter at the start takes it from 0 to 2.
    messagePos = static_cast<int>(count);
    if (count > message.size()) return;
    std::string s = message.substr(0, count);
    // Taken before a closing parenthesis may be appended. For a multi-byte character this is its
    // last byte, which matches none of the tests below.
    const char c = s.back();
    // A highlighted word being typed is coloured already, its tag closed.
    if (useColors && std::count(s.begin(), s.end(), '(') > std::count(s.begin(), s.end(), ')')) s += ')';
    // The marker itself is never drawn: "Hi#there" stops as "Hi" and a space.
    if (c == '#') {
        done = true;
        messagePos = -1;
        textArea->text += ' ';
        return;
    }
    SetText(useColors ? Highlight(s, hiliteColor) : s);
    if (IsVowel(c)) face->OpenMouth(0.2f);
    if (messagePos == 1 || (c == ' ' && Random::Cosmetic().Value() < 0.5f))
        PlaySound(BabbleSounds, soundPosition->Position(), 3);
    if (count >= message.size()) {
        messagePos = -1;
        done = true;
    }
}

void SpeechBubble::PlayBubbleSound() const {
    const Vector3 at = transform().Position();
    PlaySwooshPair(at);
}

void SpeechBubble::SetText(const std::string& text) { textArea->text = text; }

void SpeechBubble::FitTo(float pixelsPerUnit, float viewWidth) {
    SpriteRenderer* card = balloon.Get();
    TextRenderer* text = textArea.Get();
    if (!card || !card->sprite || !text || pixelsPerUnit <= 0) return;
    TextRenderer* cue = continueCue.Get();
    // Every fit scales from these first sizes, so repeated calls do not compound.
    if (!built.taken) {
        built.taken = true;
        built.card = card->sprite->size;
        built.textSize = text->fontSize;
        built.textWidth = text->maxWidth;
        built.textAt = text->transform().LocalPosition();
        if (cue) {
            built.cueSize = cue->fontSize;
            built.cueAt = cue->transform().LocalPosition();
        }
    }
    const float readable = MinTextPixels / pixelsPerUnit;
    const float grow = std::max(1.0f, readable / built.textSize);
    // A small margin on either side of the view.
    const float widest = std::max(built.card.x, viewWidth - 0.4f);
    // Width may grow less than height: a card 9 wide in a view of 10 stops at 9.6, even if the
    // text needs 1.3 times its size.
    const float widen = std::min(grow, widest / built.card.x);
    const Vector2 size{built.card.x * widen, built.card.y * grow};
    // A new sprite is made only when the size really changes.
    if (card->sprite->size.x != size.x || card->sprite->size.y != size.y)
        card->sprite = Sprite::Make(card->sprite->name, size, card->sprite->pivot);
    text->fontSize = built.textSize * grow;
    text->maxWidth = built.textWidth * widen;
    text->transform().SetLocalPosition({built.textAt.x * widen, built.textAt.y * grow, built.textAt.z});
    if (cue) {
        cue->fontSize = std::max(built.cueSize, readable);
        // Its right edge keeps its distance to the card's.
        const float inset = built.card.x / 2 - built.cueAt.x;
        // With a 9 wide card and the cue at 4, the inset is 0.5, so a 9.6 wide card puts it at
        // 4.3.
        cue->transform().SetLocalPosition({size.x / 2 - inset, built.cueAt.y * grow, built.cueAt.z});
    }
    halfWidth = size.x / 2 + 0.1f;
    halfHeight = size.y / 2;
}

} // namespace zuno
