/*
 * Keeps the chosen cursor and the backend's hook in the engine's registry, so both belong to one
 * engine, and passes each change on to the hook.
 */
#include "platform/render/Cursor.h"

#include "platform/core/Engine.h"

namespace zuno {

namespace {
struct CursorState {
    CursorRef current;
    Cursor::Hook hook;
};

CursorState* State() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<CursorState>() : nullptr;
}
} // namespace

void Cursor::Set(const CursorRef& image, Vector2 hotSpot) {
    CursorState* s = State();
    if (!s) return;
    s->current = image;
    if (s->hook) s->hook(image.get(), hotSpot);
}

const CursorImage* Cursor::Current() {
    const CursorState* s = State();
    return s ? s->current.get() : nullptr;
}

void Cursor::SetHook(Hook hook) {
    // The hook isn't called for a cursor already set; it first hears of one at the next Set.
    if (CursorState* s = State()) s->hook = std::move(hook);
}

} // namespace zuno
