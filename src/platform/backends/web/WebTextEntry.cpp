#include "platform/backends/web/WebTextEntry.h"

#include <emscripten.h>

namespace {
// The page's one text box types into the input it was attached to; its events call in without
// context, so the target is the page's.
zuno::InputState* target = nullptr;
} // namespace

// clang-format off
EM_JS(void, zuno_text_entry_create, (), {
    const box = document.createElement("input");
    box.id = "zuno-text-entry";
    box.type = "text";
    box.autocomplete = "off";
    box.spellcheck = false;
    box.setAttribute("autocapitalize", "words");
    box.setAttribute("enterkeyhint", "done");
    box.setAttribute("aria-label", "Text entry");
    // Out of sight but focusable; 16 px keeps phones from zooming in on it.
    box.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                        "font-size:16px;pointer-events:none;";
    document.body.appendChild(box);
    const state = { box: box, wanted: false, composing: false };
    Module.zunoTextEntry = state;
    const send = () => {
        if (state.composing) return;
        const text = box.value;
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _zuno_web_text_replaced(buffer);
        _free(buffer);
    };
    box.addEventListener("input", send);
    box.addEventListener("compositionstart", () => { state.composing = true; });
    box.addEventListener("compositionend", () => { state.composing = false; send(); });
    // The box edits the text itself; the game's own key handler would type or delete it twice.
    const keep = (e) => { if (e.key !== "Enter" && e.key !== "Escape") e.stopPropagation(); };
    box.addEventListener("keydown", keep);
    box.addEventListener("keypress", (e) => e.stopPropagation());
    box.addEventListener("keyup", keep);
    // A press on the game would move the focus away from the box and close a phone's keyboard.
    window.addEventListener("mousedown", (e) => { if (state.wanted && e.target !== box) e.preventDefault(); }, true);
    // Phones show their keyboard only for a focus given during a touch or click.
    const focusOnGesture = () => { if (state.wanted && document.activeElement !== box) box.focus({ preventScroll: true }); };
    window.addEventListener("touchend", focusOnGesture, true);
    window.addEventListener("mouseup", focusOnGesture, true);
});

EM_JS(void, zuno_text_entry_sync, (int wanted, const char* value), {
    const state = Module.zunoTextEntry;
    if (!state) return;
    if (wanted) {
        const text = UTF8ToString(value);
        // The field may have refused a character; the box follows the field, except in the
        // middle of an input method's composition.
        if (!state.composing && state.box.value !== text) state.box.value = text;
        if (!state.wanted) {
            state.wanted = true;
            state.box.focus({ preventScroll: true });
        }
    } else if (state.wanted) {
        state.wanted = false;
        state.box.blur();
        state.box.value = "";
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void zuno_web_text_replaced(const char* text) {
    if (target && text) target->FeedTextReplacement(text);
}

namespace zuno {

void WebTextEntry::Attach(InputState& input) {
    target = &input;
    zuno_text_entry_create();
}

void WebTextEntry::Sync(const std::optional<std::string>& request) {
    zuno_text_entry_sync(request ? 1 : 0, request ? request->c_str() : "");
}

} // namespace zuno
