#include "mascot/DudeDemoer.h"

#include <algorithm>

#include "mascot/Dude.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace zuno {

namespace {

// Cuts the stretch (from, to) out of every span.
std::vector<Vector2> Without(const std::vector<Vector2>& spans, float from, float to) {
    std::vector<Vector2> out;
    for (const Vector2 s : spans) {
        if (from > s.x) out.push_back({s.x, std::min(s.y, from)});
        if (to < s.y) out.push_back({std::max(s.x, to), s.y});
    }
    return out;
}

// The place `at` units along the spans laid end to end.
float PlaceAt(const std::vector<Vector2>& spans, float at) {
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
        const float length = spans[i].y - spans[i].x;
        if (at <= length) return spans[i].x + at;
        at -= length;
    }
    return std::min(spans.back().x + at, spans.back().y);
}

} // namespace

void DudeDemoer::Start() {
    if (!RequireFields({{"dude", dude}})) return;
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 3.0f), [this] { ShowDude(); });
}

std::vector<Vector2> DudeDemoer::FreeSpans() const {
    std::vector<Vector2> spans{{-max, -min}, {min, max}};
    const Camera* cam = Camera::Main();
    // The whole mascot, hand included, stays inside the view.
    if (cam) {
        const float centre = cam->transform().Position().x;
        const float room = cam->HalfWidth() - reach.x / 2;
        spans = Without(Without(spans, -1e9f, centre - room), centre + room, 1e9f);
    }
    if (!keepClear) return spans;
    const float bottom = cam ? cam->transform().Position().y - cam->VisibleHalfHeight() : -5.0f;
    const float top = bottom + reach.y;
    const float half = reach.x / 2;
    for (const Rect& r : keepClear())
        if (r.y < top && r.y + r.height > bottom) spans = Without(spans, r.x - half, r.x + r.width + half);
    return spans;
}

void DudeDemoer::ShowDude() {
    Random& random = Random::Cosmetic();
    const std::vector<Vector2> spans = FreeSpans();
    float room = 0;
    for (const Vector2 s : spans) room += s.y - s.x;
    // With every place covered the mascot sits this turn out and tries again later.
    if (room <= 0) {
        Invoke("ShowDude", random.Range(1.0f, 5.0f), [this] { ShowDude(); });
        return;
    }
    dude->ShowAt(PlaceAt(spans, random.Range(0.0f, room)), true, false);
    Invoke("HideDude", random.Range(1.0f, 5.0f), [this] { HideDude(); });
}

void DudeDemoer::HideDude() {
    dude->Hide();
    Invoke("ShowDude", Random::Cosmetic().Range(1.0f, 5.0f), [this] { ShowDude(); });
}

} // namespace zuno
