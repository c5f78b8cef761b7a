/*
 * Edits one line of UTF-8 text from the keyboard while focused and shows its end, with a blinking
 * caret, in textComponent. ActivateInputField starts an edit; Update then applies the frame's
 * input in a fixed order: replacement, typed text, Backspace, Return. Losing the selection or
 * becoming non-interactable ends the edit. `text` holds only whole characters accepted by the
 * filters, while the caret and the trimming of long lines exist only in what Refresh displays.
 * Listeners are called from copies of their lists and of the text, so they may change either.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

namespace {

// The length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Lead bytes that cannot start valid UTF-8 fall through to 1: 0xC0 and 0xC1, and everything
    // above 0xF4.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Splits UTF-8 text into characters, dropping malformed sequences.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        // A length of 1 is accepted only for ASCII, so stray bytes are dropped. After a bad
        // sequence the scan moves on by one byte: for C3 41 the C3 is lost but the 41, an "A", is
        // kept.
        bool whole = i + n <= s.size() && (n > 1 || static_cast<unsigned char>(s[i]) < 0x80);
        for (std::size_t k = 1; whole && k < n; ++k) whole = IsContinuation(static_cast<unsigned char>(s[i + k]));
        if (whole) out.push_back(s.substr(i, n));
        i += whole ? n : 1;
    }
    return out;
}

// Counts the bytes that start a character, which equals the number of characters as long as the
// text is well formed.
std::size_t CharacterCount(const std::string& s) {
    std::size_t count = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++count;
    return count;
}

bool IsControl(const std::string& character) {
    const auto c = static_cast<unsigned char>(character[0]);
    return character.size() == 1 && (c < 0x20 || c == 0x7F);
}

} // namespace

void InputField::Start() {
    Selectable::Start();
    if (!RequireFields({{"textComponent", textComponent}})) return;
    // What the player types is shown as typed, never read as markup.
    textComponent->richText = false;
    Refresh();
}

void InputField::Update() {
    Selectable::Update();
    // Another control taking the selection ends the edit without a submit; only Return leads to
    // Submit.
    if (focused && (!IsSelected() || !IsInteractable())) {
        EndEdit();
        return;
    }
    if (focused) {
        // Replacement comes first, so characters typed in the same frame are added to the new text
        // and not lost under it.
        if (const auto& replaced = Input::TextReplacement()) ReplaceText(*replaced);
        const std::string& typed = Input::TextEntered();
        if (!typed.empty()) TypeText(typed);
        if (Input::GetKeyDown(Key::Backspace)) Backspace();
        if (Input::GetKeyDown(Key::Return)) {
            // The edit closes before the submit, so onEndEdit listeners run before onSubmit ones,
            // and the field is already unfocused for both unless a listener activates it again.
            EndEdit();
            Submit();
            return;
        }
        // Sent after this frame's edits, so the request carries the text as it now stands.
        Input::RequestTextEntry(text);
    }
    Refresh();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

// Applies the character limit and drops control characters, but does not consult
// characterValidation, which filters only entered text in Accepted. Setting an equal value
// notifies nobody, so a listener that writes the same text back does not loop.
void InputField::SetText(const std::string& value) {
    std::string next;
    std::size_t count = 0;
    for (const std::string& c : Characters(value)) {
        if (IsControl(c)) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        next += c;
        ++count;
    }
    if (next == text) return;
    text = std::move(next);
    Refresh();
    NotifyChanged();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    Select();
    // Clicking a field that is already focused keeps the blink's phase; a fresh focus starts with
    // the caret showing.
    if (!focused) focusedAt = Time::RealTime();
    focused = true;
    Refresh();
}

bool InputField::CaretVisible() const {
    if (!focused) return false;
    if (caretBlinkRate <= 0) return true;
    // A rate of 2 gives a period of 0.5 seconds, with the caret shown for the first 0.25. A rate
    // of zero or less was handled above, so the division is sound.
    const float period = 1.0f / caretBlinkRate;
    return std::fmod(Time::RealTime() - focusedAt, period) < period * 0.5f;
}

std::string InputField::Accepted(std::string base, const std::string& typed) const {
    for (const std::string& c : Characters(typed)) {
        if (IsControl(c)) continue;
        // A full field stops the loop, while a refused character is only skipped and the ones
        // after it are still tried.
        if (characterLimit > 0 && CharacterCount(base) >= static_cast<std::size_t>(characterLimit)) break;
        if (characterValidation && !characterValidation(c)) continue;
        base += c;
    }
    return base;
}

// Leaves the display alone: Update calls Refresh once, after all of the frame's edits. ReplaceText
// and Backspace rely on the same call.
void InputField::TypeText(const std::string& typed) {
    std::string next = Accepted(text, typed);
    if (next == text) return;
    text = std::move(next);
    NotifyChanged();
}

void InputField::ReplaceText(const std::string& value) {
    std::string next = Accepted({}, value);
    if (next == text) return;
    text = std::move(next);
    NotifyChanged();
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes to the start of the last character: for "a" and "é",
    // bytes 61 C3 A9, cut goes from 2 to 1 and both bytes of the "é" go.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    text.erase(cut);
    NotifyChanged();
}

void InputField::EndEdit() {
    focused = false;
    Refresh();
    const auto listeners = onEndEdit;
    const std::string submitted = text;
    for (const auto& listener : listeners)
        if (listener) listener(submitted);
}

void InputField::Submit() {
    const auto listeners = onSubmit;
    const std::string submitted = text;
    for (const auto& listener : listeners)
        if (listener) listener(submitted);
}

// The end of the text with the caret, as much of it as the text's rectangle holds: a long text
// scrolls to the left so that the caret, where typing goes on, stays in sight.
std::string InputField::Visible(const std::string& line) const {
    const TextRenderer* shown = textComponent.Get();
    const auto* rect = shown ? shown->GetComponent<RectTransform>() : nullptr;
    if (!rect || !rect->RootCanvas()) return line;
    const float width = std::fabs(rect->ScreenRect().width);
    TextStyle style;
    // The font size is scaled to screen pixels because the width it is compared with comes from
    // ScreenRect.
    style.lineHeight = shown->fontSize * std::fabs(rect->PixelScale().y);
    style.bold = shown->bold;
    style.richText = false;
    if (width <= 0 || style.lineHeight < 1 || TextMeasure::Size(line, style).x <= width) return line;
    std::string tail = line;
    while (!tail.empty() && TextMeasure::Size(tail, style).x > width) {
        // Drops one whole character from the front each time, so the tail never begins in the
        // middle of a UTF-8 sequence.
        std::size_t next = 1;
        while (next < tail.size() && IsContinuation(static_cast<unsigned char>(tail[next]))) ++next;
        tail.erase(0, next);
    }
    return tail;
}

void InputField::Refresh() {
    // The caret is added before trimming, so its own width counts and it stays visible at the
    // right-hand end.
    if (TextRenderer* shown = textComponent.Get()) shown->text = Visible(CaretVisible() ? text + "|" : text);
    if (TextRenderer* hint = placeholder.Get()) hint->enabled = text.empty();
}

void InputField::NotifyChanged() {
    const auto listeners = onValueChanged;
    const std::string current = text;
    for (const auto& listener : listeners)
        if (listener) listener(current);
}

} // namespace zuno
