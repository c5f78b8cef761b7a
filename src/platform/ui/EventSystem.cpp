/*
 * Finds the object under the pointer each frame and turns pointer movement and the primary button
 * into enter, exit, down, drag, up and click calls. Update lets only the engine's current system
 * run Process, which raycasts, builds the hover chain, then sends events through Send. The hover
 * chain, the pressed object and the selection last between frames as Ref handles, because a
 * handler may destroy the objects they name.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zuno {

namespace {

// The engine's working event system; a handle, so one that goes with its scene reads as none.
struct EventSystemState {
    Ref<EventSystem> current;
};

// Points into the engine's registry, so each engine has its own current system; nullptr means that
// no engine is current.
Ref<EventSystem>* CurrentSlot() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<EventSystemState>().current : nullptr;
}

bool HasPointerHandler(const GameObject& go) {
    for (const auto& c : go.Components())
        if (c->IsAlive() && c->enabled && dynamic_cast<IPointerHandler*>(c.get())) return true;
    return false;
}

bool IsHittable(const RectTransform& rect) {
    if (!rect.raycastTarget) return false;
    const GameObject& go = rect.gameObject();
    // An enabled image is enough to be hit even without a handler, so a plain panel blocks the
    // controls drawn beneath it.
    if (const auto* image = go.GetComponent<Image>(); image && image->enabled) return true;
    if (const auto* raw = go.GetComponent<RawImage>(); raw && raw->enabled) return true;
    return HasPointerHandler(go);
}

// Calls `send` on every live, enabled component of `target` that implements I. The handlers
// are gathered first: a handler may add components or destroy objects.
template <class I, class F>
void Send(GameObject* target, F send) {
    if (!target || !target->IsAlive()) return;
    std::vector<Ref<Component>> receivers;
    // Only liveness and type are tested here; `enabled` is read just before delivery, so a
    // component that an earlier handler disabled is skipped.
    for (const auto& c : target->Components())
        if (c->IsAlive() && dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        if (!c || !c->enabled) continue;
        send(*dynamic_cast<I*>(c));
    }
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& go) {
    return std::find(chain.begin(), chain.end(), go) != chain.end();
}

} // namespace

EventSystem* EventSystem::Current() {
    const Ref<EventSystem>* slot = CurrentSlot();
    return slot ? slot->Get() : nullptr;
}

void EventSystem::Awake() {
    // Claims the slot only while it reads as none, so a second system made beside a live one never
    // takes over.
    if (Ref<EventSystem>* slot = CurrentSlot(); slot && !*slot) *slot = Ref<EventSystem>(this);
}

EventSystem* EventSystem::Ensure() {
    if (EventSystem* live = Current()) return live;
    GameObject* go = CreateGameObject("EventSystem");
    auto* made = go->AddComponent<EventSystem>();
    // Also when its creation call waits for an open construction scope.
    *CurrentSlot() = Ref<EventSystem>(made);
    return made;
}

GameObject* EventSystem::Selected() {
    EventSystem* system = Current();
    return system ? system->selected.Get() : nullptr;
}

void EventSystem::SetSelected(GameObject* go) {
    if (EventSystem* system = Current()) system->selected = Ref<GameObject>(go);
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    const auto canvases = Canvas::AllInDrawOrder();
    // Both loops run backwards through bottom-first lists, so the first match is the topmost
    // object.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto elements = (*c)->ElementsInDrawOrder();
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            const RectTransform& rect = **e;
            if (!IsHittable(rect)) continue;
            const Rect area = rect.ScreenRect();
            if (area.width <= 0 || area.height <= 0 || !area.Contains(screen)) continue;
            return &rect.gameObject();
        }
    }
    return nullptr;
}

void EventSystem::ExecuteClick(GameObject& target, const PointerEvent& event) {
    Send<IPointerHandler>(&target, [&](IPointerHandler& h) { h.OnPointerClick(event); });
}

void EventSystem::Update() {
    if (Current() != this) return;
    Process();
}

void EventSystem::Process() {
    const Vector2 position = Input::PointerPosition();
    // Outside a press, pressPosition is the current position. The event is built before this
    // frame's press is handled, so the press branch below has to update it.
    PointerEvent event{position, pressed ? pressPosition : position, PointerButton::Left};

    // The hover chain under the pointer, deepest first, up to the canvas.
    std::vector<Ref<GameObject>> chain;
    if (GameObject* hit = Raycast(position)) {
        // Only ancestors with a pointer handler join the chain. A click on a label inside a button
        // thus reaches the button, and the walk stops after the first canvas has had its own
        // chance to join.
        for (Transform* t = &hit->transform(); t; t = t->Parent()) {
            GameObject& go = t->gameObject();
            if (HasPointerHandler(go)) chain.emplace_back(&go);
            if (go.GetComponent<Canvas>()) break;
        }
    }

    // Exits go out before enters. Exits run from the deepest object outwards and enters from the
    // outermost inwards; an object in both chains gets neither event.
    const auto previous = hoverChain;
    hoverChain = chain;
    for (const auto& old : previous)
        if (!Contains(chain, old))
            Send<IPointerHandler>(old.Get(), [&](IPointerHandler& h) { h.OnPointerExit(event); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!Contains(previous, *it))
            Send<IPointerHandler>(it->Get(), [&](IPointerHandler& h) { h.OnPointerEnter(event); });

    // Fixed before the press and release are handled, so a handler that moves or hides things
    // during them does not change which object this frame's click is compared with.
    const Ref<GameObject> target = chain.empty() ? Ref<GameObject>() : chain.front();
    // A press taken by something else (a message being read) presses no control.
    if (Input::PrimaryDown() && Input::PressUsed()) {
        // With no pressed object, the later drag, up and click steps are skipped for this press
        // too.
        pressed.Reset();
    } else if (Input::PrimaryDown()) {
        pressed = target;
        pressPosition = position;
        event.pressPosition = position;
        GameObject* go = target.Get();
        // Pressing empty space or a handler that is not a Selectable clears the selection, which
        // is also how a focused InputField learns that it must end its edit.
        SetSelected(go && go->GetComponent<Selectable>() ? go : nullptr);
        Send<IPointerHandler>(go, [&](IPointerHandler& h) { h.OnPointerDown(event); });
    } else if (Input::PrimaryHeld() && pressed) {
        Send<IDragHandler>(pressed.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
    }

    // A separate test, not an else: a button that goes down and up within one frame still gets
    // down, up and click in that order.
    if (Input::PrimaryUp() && pressed) {
        const Ref<GameObject> released = pressed;
        // Cleared before the handlers run, so Pressed() already returns nullptr inside OnPointerUp
        // and OnPointerClick.
        pressed.Reset();
        Send<IPointerHandler>(released.Get(), [&](IPointerHandler& h) { h.OnPointerUp(event); });
        if (released == target)
            Send<IPointerHandler>(released.Get(), [&](IPointerHandler& h) { h.OnPointerClick(event); });
    }
}

} // namespace zuno
