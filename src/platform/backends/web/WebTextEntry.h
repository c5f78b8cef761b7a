#pragma once
#include <optional>
#include <string>

#include "platform/core/Input.h"

namespace zuno {

// The page's own hidden text box, which brings up a phone's keyboard and takes what input
// methods, autocorrection and pastes write. While a game field asks for text entry the box is
// focused and holds the field's text; each edit of the box replaces the field's whole text.
// Keys other than Enter and Escape stay in the box, so nothing is typed twice.
class WebTextEntry {
public:
    // Adds the box to the page; its edits go to `input`, which must outlive the page's frames.
    static void Attach(InputState& input);
    // After each frame: shows the box with the field's text while a field asks, hides it after.
    static void Sync(const std::optional<std::string>& request);
};

} // namespace zuno
