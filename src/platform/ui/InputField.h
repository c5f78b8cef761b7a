#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Selectable.h"

namespace zuno {

// A one-line text input. A click focuses it (and makes it the current selection); while it
// is focused and selected, typed text (Input::TextEntered) is appended, Backspace removes the
// last character, and Return ends the edit: onEndEdit runs with the text and the field loses
// focus. Losing the selection to another object ends the edit the same way. While focused it
// asks the platform for its text box (Input::RequestTextEntry), whose edits replace the text.
//
// `textComponent` (required, checked in Start) shows the text with a blinking caret while
// focused; `placeholder` (optional) shows while the text is empty. Line breaks and other
// control characters never enter the text; `characterLimit` (0 = none) counts characters, not bytes;
// `characterValidation`, when set, decides for each typed character (one UTF-8 sequence) whether it goes in.
class InputField : public Selectable {
public:
    Ref<TextRenderer> textComponent;
    Ref<TextRenderer> placeholder;
    int characterLimit = 0;
    std::function<bool(const std::string& character)> characterValidation;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    // Return ended the edit: runs after onEndEdit, with the text that includes this frame's typing.
    std::vector<std::function<void(const std::string&)>> onSubmit;
    float caretBlinkRate = 0.85f; // blinks per second

    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEvent& event) override;

    const std::string& Text() const { return text; }
    // Replaces the text (cut to the limit) and runs onValueChanged when it changed.
    void SetText(const std::string& value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    // Whether the caret is drawn in this frame.
    bool CaretVisible() const;

private:
    // `base` with the typed characters the field accepts (no control characters, the limit,
    // the validation).
    std::string Accepted(std::string base, const std::string& typed) const;
    void TypeText(const std::string& typed);
    // The platform's own text box changed the whole text (a phone's keyboard, an input method).
    void ReplaceText(const std::string& value);
    void Backspace();
    void EndEdit();
    void Submit();
    void Refresh();
    std::string Visible(const std::string& line) const;
    void NotifyChanged();

    std::string text;
    bool focused = false;
    float focusedAt = 0;
};

} // namespace zuno
