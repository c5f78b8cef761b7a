#include "platform/render/Cursor.h"

namespace zuno {

namespace {
struct CursorState {
    CursorRef current;
    Cursor::Hook hook;
};
CursorState& State() {
    static CursorState state;
    return state;
}
} // namespace

void Cursor::Set(const CursorRef& image, Vector2 hotSpot) {
    auto& s = State();
    s.current = image;
    if (s.hook) s.hook(image.get(), hotSpot);
}

const CursorImage* Cursor::Current() { return State().current.get(); }

void Cursor::SetHook(Hook hook) { State().hook = std::move(hook); }

} // namespace zuno
