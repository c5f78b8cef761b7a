#include "layoutkit/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "online/FlagManager.h"
#include "platform/render/Renderers.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "play/Tile.h"

namespace zuno::testkit {

float OverlapArea(const Rect& a, const Rect& b, float slack) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > slack && h > slack ? w * h : 0;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

namespace {

// Rounding of the layout to pixels, and the glyphs' own side bearings.
constexpr float Slack = 1.0f;
// How far a flag's or handle's centre may sit from where it belongs.
constexpr float Aim = 2.5f;

float OverlapArea(const Rect& a, const Rect& b) { return testkit::OverlapArea(a, b, Slack); }
bool Inside(const Rect& inner, const Rect& outer) { return testkit::Inside(inner, outer, Slack); }

bool Touches(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string NameOf(const GameObject& go) {
    const Transform* parent = go.transform().Parent();
    return parent ? parent->gameObject().name + "/" + go.name : go.name;
}

bool IsAncestor(const GameObject* maybe, const GameObject* of) {
    for (const Transform* t = of ? of->transform().Parent() : nullptr; t; t = t->Parent())
        if (&t->gameObject() == maybe) return true;
    return false;
}

// The box a picture command covers, turned pictures by their bounding box.
Rect PictureRect(const DrawCommand& c) {
    const float w = std::fabs(c.size.x), h = std::fabs(c.size.y);
    Rect r{c.position.x - c.pivot.x * w, c.position.y - c.pivot.y * h, w, h};
    const float turn = std::fmod(std::fabs(c.degrees), 180.0f);
    if (std::fabs(turn - 90) < 1) r = {c.position.x - c.pivot.y * h, c.position.y - c.pivot.x * w, h, w};
    return r;
}

Rect TextRect(const DrawCommand& c) {
    const Vector2 size = TextMeasure::Size(c.text, c.style);
    const float pivot = c.style.align == TextAlign::Left ? 0.0f : c.style.align == TextAlign::Right ? 1.0f : 0.5f;
    return {c.position.x - pivot * size.x, c.position.y - size.y * 0.5f, size.x, size.y};
}

Rect Area(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Rect& r : rects) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The card art (panel.svg, 512 x 384, stretched to its rectangle): a header band from 8 to 92
// from the top, the body below it down to the border at 364, 10 in from either side.
struct Zones {
    Rect header, body;
};
Zones ZonesOf(const Rect& r) {
    const float side = r.width * 12 / 512, top = r.height * 10 / 384, band = r.height * 92 / 384,
                bottom = r.height * (384 - 362) / 384.0f;
    return {{r.x + side, r.y + r.height - band, r.width - 2 * side, band - top},
            {r.x + side, r.y + bottom, r.width - 2 * side, r.height - band - bottom}};
}

class Checker {
public:
    Checker(const DrawList& list, Scene& scene, const LayoutRules& rules)
        : list(list), scene(scene), rules(rules), elements(ElementsOf(list)) {
        screen = {0, 0, list.ScreenSize().x, list.ScreenSize().y};
        for (const LayoutElement& e : elements)
            if (!e.text && e.object) pictures[e.object].push_back(e.rect);
    }

    std::vector<std::string> Run() {
        Texts();
        Controls();
        Flags();
        Sliders();
        Carets();
        Pager();
        Stretched();
        return found;
    }

private:
    void Fail(const std::string& line) { found.push_back(line); }

    // The nearest ancestor that draws a picture: the panel, field or button holding `object`.
    const GameObject* ContainerOf(const GameObject* object) const {
        for (const Transform* t = object ? object->transform().Parent() : nullptr; t; t = t->Parent())
            if (pictures.count(&t->gameObject())) return &t->gameObject();
        return nullptr;
    }
    Rect PictureOf(const GameObject* object) const { return Area(pictures.at(object)); }

    bool OnScreen(const Rect& r) const { return Touches(r, screen); }

    // Whether a button or panel drawn later holds the whole of `t` beneath it: a text hidden
    // under an open panel or the game-over card is out of sight, not out of place.
    bool Hidden(const LayoutElement& t) const {
        for (const LayoutElement& p : elements)
            if (!p.text && p.index > t.index && p.object && !t.piece && Holds(p, t) && Inside(t.rect, p.rect))
                return true;
        return false;
    }
    // A card of a layer above may lie over what is below on purpose, but over the whole of it:
    // a text it holds only in part peeks out from under it, on whatever layer the card lies.
    bool Covers(const LayoutElement& p, const LayoutElement& t) const { return !t.piece && Holds(p, t); }
    bool Holds(const LayoutElement& p, const LayoutElement& t) const {
        if (p.object == t.object || (!containers.count(p.object) && !IsControl(p.object))) return false;
        return !IsAncestor(p.object, t.object) && !IsAncestor(t.object, p.object);
    }

    void Texts() {
        std::vector<const LayoutElement*> shown;
        for (const LayoutElement& e : elements)
            if (e.text && OnScreen(e.rect)) containers.insert(ContainerOf(e.object));
        for (const LayoutElement& e : elements)
            if (e.text && OnScreen(e.rect) && !Hidden(e)) shown.push_back(&e);
        for (const LayoutElement* t : shown) {
            if (!Inside(t->rect, screen)) Fail("text " + Describe(t->name, t->rect) + " runs off the screen");
            if (const GameObject* box = ContainerOf(t->object)) {
                const Rect r = PictureOf(box);
                if (!Inside(t->rect, r))
                    Fail("text " + Describe(t->name, t->rect) + " runs out of " + Describe(NameOf(*box), r));
                else
                    OnCard("text", t->name, t->rect, box);
            }
            const float font = t->lineHeight / rules.lineSkipPerEm;
            if (font < rules.minFontSize - 0.05f)
                Fail("text " + Describe(t->name, t->rect) + " is set in " + Number(font) + " px, under the " +
                     Number(rules.minFontSize) + " px a small screen can read");
        }
        PlayClearance(shown);
        Captions(shown);
        Titles(shown);
        // Two buttons in sight that say the same leave the player to guess which to press.
        std::map<std::string, const LayoutElement*> captions;
        for (const LayoutElement* t : shown) {
            const GameObject* box = ContainerOf(t->object);
            if (!IsControl(box) || t->shown.empty() || t->alpha < 0.6f) continue;
            auto [it, fresh] = captions.emplace(t->shown, t);
            if (!fresh && ContainerOf(it->second->object) != box)
                Fail("button " + Describe(NameOf(*box), t->rect) + " says \"" + t->shown + "\" as " +
                     Describe(it->second->name, it->second->rect) + " does");
        }
        Mascot(shown);
        // A text's box holds its line spacing too: boxes that only touch in that spacing are apart.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const LayoutElement& a = *shown[i];
                const LayoutElement& b = *shown[j];
                if (a.object == b.object || a.piece || b.piece || a.layer != b.layer) continue;
                const float leading = 0.15f * std::min(a.lineHeight, b.lineHeight);
                if (Depth(a.rect, b.rect).x > Slack && Depth(a.rect, b.rect).y > std::max(Slack, leading))
                    Fail("text " + Describe(a.name, a.rect) + " overlaps text " + Describe(b.name, b.rect));
            }
        // Buttons and panels drawn later cut across a text unless the text belongs to them.
        for (const LayoutElement* t : shown)
            for (const LayoutElement& p : elements)
                if (!p.text && p.index > t->index && p.object && Covers(p, *t) && OverlapArea(t->rect, Painted(p)) > 0)
                    Fail("text " + Describe(t->name, t->rect) + " is covered by " + Describe(p.name, Painted(p)));
    }

    // A text alone in a card's header band is its title, centred on the card.
    void Titles(const std::vector<const LayoutElement*>& shown) {
        for (const LayoutElement& card : elements) {
            if (card.text || card.art != "panel") continue;
            const Zones z = ZonesOf(card.rect);
            std::vector<const LayoutElement*> band;
            for (const LayoutElement* t : shown)
                if (!t->shown.empty() && Inside(t->rect, z.header) && IsAncestor(card.object, t->object))
                    band.push_back(t);
            if (band.size() != 1) continue;
            const float off = (band[0]->rect.x + band[0]->rect.width / 2) - (card.rect.x + card.rect.width / 2);
            if (std::fabs(off) > Aim)
                Fail("title " + Describe(band[0]->name, band[0]->rect) + " stands alone in the header band of " +
                     Describe(card.name, card.rect) + " but " + Number(off) + " px off its centre");
        }
    }

    // A pill button's caption keeps clear of its rounded ends, and buttons side by side say their words at one size.
    void Captions(const std::vector<const LayoutElement*>& shown) {
        std::vector<std::pair<const LayoutElement*, Rect>> captions;
        for (const LayoutElement* t : shown) {
            const GameObject* box = ContainerOf(t->object);
            if (!IsControl(box) || t->shown.empty()) continue;
            // A button's caption is its promise: shrunk if it must, never cut short.
            static const std::string Ellipsis = "\u2026";
            if (t->shown.size() >= Ellipsis.size() &&
                t->shown.compare(t->shown.size() - Ellipsis.size(), Ellipsis.size(), Ellipsis) == 0)
                Fail("caption " + Describe(t->name, t->rect) + " is cut short to \"" + t->shown + "\"");
            for (const LayoutElement& e : elements) {
                if (e.text || e.object != box || e.art != "button") continue;
                const Rect pill = Painted(e);
                // The art's ends are rounded with a radius of 40 of its 248 units wide.
                const float end = pill.width * 0.15f;
                const Rect face{pill.x + end, pill.y, pill.width - 2 * end, pill.height};
                if (!Inside(t->rect, face))
                    Fail("caption " + Describe(t->name, t->rect) + " runs into the rounded ends of " +
                         Describe(NameOf(*box), pill));
                captions.emplace_back(t, pill);
                break;
            }
        }
        for (std::size_t i = 0; i < captions.size(); ++i)
            for (std::size_t j = i + 1; j < captions.size(); ++j) {
                const auto& [a, ra] = captions[i];
                const auto& [b, rb] = captions[j];
                const bool row = a->layer == b->layer && std::fabs(ra.height - rb.height) < Slack &&
                                 std::fabs((ra.y + ra.height / 2) - (rb.y + rb.height / 2)) < Slack;
                // Buttons of one size set straight on one card are one set, in a row or not.
                const GameObject* boxA = ContainerOf(a->object);
                const GameObject* boxB = ContainerOf(b->object);
                const GameObject* holder = ContainerOf(boxA);
                const bool sameCard = holder && CardOf(holder) && holder == ContainerOf(boxB) &&
                                      boxA->transform().Parent() == &holder->transform() &&
                                      boxB->transform().Parent() == &holder->transform() &&
                                      std::fabs(ra.width - rb.width) < Slack &&
                                      std::fabs(ra.height - rb.height) < Slack;
                if ((row || sameCard) && std::fabs(a->lineHeight - b->lineHeight) > 0.5f)
                    Fail("caption " + Describe(a->name, a->rect) + " is " + Number(a->lineHeight) + " px high beside " +
                         Describe(b->name, b->rect) + " at " + Number(b->lineHeight) + " px");
            }
    }

    // The board's cells and the hand panel are the play: a text beside them keeps clear of them,
    // unless it lies on a card laid over the play (an open panel, the game-over card, the
    // mascot's balloon).
    void PlayClearance(const std::vector<const LayoutElement*>& shown) {
        std::vector<std::pair<std::string, Rect>> play;
        for (const LayoutElement& e : elements) {
            if (e.text || !e.object) continue;
            if (IsCell(*e.object)) play.emplace_back(e.name, e.rect);
            if (e.object->name == "Hand Area") play.emplace_back(e.name, Shrunk(e.rect));
        }
        for (const LayoutElement* t : shown) {
            if (t->piece || OnACard(t->object) || IsAncestorName(t->object, "Hand Area") ||
                IsAncestorName(t->object, "Speech Bubble"))
                continue;
            for (const auto& [name, area] : play) {
                const Rect wide{area.x - rules.clearance, area.y - rules.clearance, area.width + 2 * rules.clearance,
                                area.height + 2 * rules.clearance};
                if (Depth(t->rect, wide).x > 0.01f && Depth(t->rect, wide).y > 0.01f) {
                    Fail("text " + Describe(t->name, t->rect) + " is within " + Number(rules.clearance) + " px of " +
                         Describe(name, area));
                    break;
                }
            }
        }
    }
    bool OnACard(const GameObject* object) const {
        for (const GameObject* box = ContainerOf(object); box; box = ContainerOf(box))
            if (CardOf(box)) return true;
        return false;
    }
    static bool IsAncestorName(const GameObject* object, const std::string& name) {
        for (const Transform* t = object ? object->transform().Parent() : nullptr; t; t = t->Parent())
            if (t->gameObject().name == name) return true;
        return false;
    }

    // The mascot is drawn over the play; its body must leave every text in sight.
    void Mascot(const std::vector<const LayoutElement*>& shown) {
        for (const LayoutElement* t : shown)
            for (const LayoutElement& p : elements)
                if (!p.text && p.index > t->index && p.art.rfind("mascot_", 0) == 0 &&
                    OverlapArea(t->rect, Painted(p)) > 0) {
                    Fail("text " + Describe(t->name, t->rect) + " is covered by the mascot's " +
                         Describe(p.name, Painted(p)));
                    break;
                }
    }

    // The part of a picture its art paints.
    Rect Painted(const LayoutElement& p) const {
        if (!rules.paintedPart || p.art.empty()) return p.rect;
        const Rect f = rules.paintedPart(p.art);
        return {p.rect.x + f.x * p.rect.width, p.rect.y + f.y * p.rect.height, f.width * p.rect.width,
                f.height * p.rect.height};
    }
    // The painted height of a control's own art: the tallest of the pictures it draws.
    float PaintedHeight(const GameObject* go) const {
        float tallest = 0;
        for (const LayoutElement& e : elements)
            if (!e.text && e.object == go) tallest = std::max(tallest, Painted(e).height);
        return tallest;
    }

    // On the card art an element keeps to the header band or to the body.
    const LayoutElement* CardOf(const GameObject* box) const {
        for (const LayoutElement& e : elements)
            if (e.object == box && e.art == "panel") return &e;
        return nullptr;
    }
    void OnCard(const std::string& kind, const std::string& name, const Rect& r, const GameObject* box) {
        const LayoutElement* card = CardOf(box);
        if (!card) return;
        const Zones z = ZonesOf(card->rect);
        if (Inside(r, z.header) || Inside(r, z.body)) return;
        Fail(kind + " " + Describe(name, r) + " crosses the header band or the border of " +
             Describe(card->name, card->rect));
    }

    // A control in a card's body keeps a margin to the border below it, 3 of the art's 384 units
    // high: a button touching the border reads as cut off.
    void ClearOfBorder(const std::string& name, const Rect& r, const GameObject* box) {
        const LayoutElement* card = CardOf(box);
        if (!card) return;
        const Zones z = ZonesOf(card->rect);
        if (!Inside(r, z.body)) return; // the header band's, or already found crossing
        const float margin = card->rect.height * 3 / 384;
        const float below = r.y - z.body.y;
        if (below < margin - Slack)
            Fail("control " + Describe(name, r) + " lies " + Number(below) + " px above the border of " +
                 Describe(card->name, card->rect) + ", under " + Number(margin) + " px");
    }

    static Vector2 Depth(const Rect& a, const Rect& b) {
        return {std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x),
                std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y)};
    }

    static bool IsControl(const GameObject* go) {
        const auto* s = go ? go->GetComponent<Selectable>() : nullptr;
        return s && s->IsActiveAndEnabled();
    }

    struct Control {
        std::string name;
        Rect rect;
        int layer = 0;
        bool onCard = false;
        float painted = 0; // the height its art paints
    };
    int LayerOf(const GameObject* go) const {
        for (const LayoutElement& e : elements)
            if (e.object == go) return e.layer;
        return 0;
    }

    void Controls() {
        std::vector<Control> controls;
        for (const auto& owned : scene.Objects()) {
            const GameObject* go = owned.get();
            if (!go->IsAlive() || !go->ActiveInHierarchy() || !IsControl(go) || !pictures.count(go)) continue;
            const auto* rect = go->GetComponent<RectTransform>();
            if (!rect) continue;
            const Rect r = rect->ScreenRect();
            if (!OnScreen(r)) continue; // parked off screen, as a closed panel's sliders are
            controls.push_back({NameOf(*go), r, LayerOf(go), false, std::min(r.height, PaintedHeight(go))});
            if (const GameObject* box = ContainerOf(go)) {
                OnCard("control", NameOf(*go), r, box);
                ClearOfBorder(NameOf(*go), r, box);
                controls.back().onCard = CardOf(box) != nullptr;
            }
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Control& c = controls[i];
            if (!Inside(c.rect, rules.gameArea))
                Fail("control " + Describe(c.name, c.rect) + " lies outside the game area " +
                     Describe("", rules.gameArea));
            if (c.painted < rules.minControlHeight - 0.05f)
                Fail("control " + Describe(c.name, c.rect) + " is painted " + Number(c.painted) + " px high, under " +
                     Number(rules.minControlHeight) + " px");
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if ((c.layer == controls[j].layer || (!c.onCard && !controls[j].onCard)) &&
                    OverlapArea(c.rect, controls[j].rect) > 0)
                    Fail("control " + Describe(c.name, c.rect) + " overlaps control " +
                         Describe(controls[j].name, controls[j].rect));
        }
        // The world's own play area (the board and the hand) is no place for a control either.
        std::vector<Rect> cells;
        std::vector<std::pair<std::string, Rect>> play;
        for (const LayoutElement& e : elements) {
            if (e.text || !e.object) continue;
            if (IsCell(*e.object)) cells.push_back(e.rect);
            if (e.object->name == "Hand Area") play.emplace_back(e.name, Shrunk(e.rect));
        }
        if (!cells.empty()) play.emplace_back("board", Area(cells));
        // A card (an open panel, the game-over card) is laid over the play on purpose, and so are
        // its controls.
        for (const auto& [name, area] : play)
            for (const Control& c : controls)
                if (!c.onCard && OverlapArea(c.rect, area) > 0)
                    Fail("control " + Describe(c.name, c.rect) + " overlaps " + Describe(name, area));
    }

    // The visible frame of a world panel, without its soft shadow.
    // The board names its cells by their column and row ("Cell 3,7").
    static bool IsCell(const GameObject& object) { return object.name.rfind("Cell ", 0) == 0; }
    static Rect Shrunk(const Rect& r) {
        const float inset = std::min(r.width, r.height) * 0.04f;
        return {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    }

    // Each drawn flag's centre against the centre of its row's text line.
    void Flags() {
        std::map<int, Rect> flags;
        std::map<int, Rect> rows;
        const LayoutElement* column = nullptr;
        for (const LayoutElement& e : elements) {
            if (!e.object) continue;
            int n = -1;
            if (!e.text && std::sscanf(e.object->name.c_str(), "Flag %d", &n) == 1) flags[n] = e.rect;
            if (e.text && std::sscanf(e.object->name.c_str(), "Name Row %d", &n) == 1) rows[n] = e.rect;
            if (e.text && e.object->name == "Names") column = &e;
        }
        for (const auto& [n, flag] : flags) {
            float rowY = 0;
            if (auto it = rows.find(n); it != rows.end()) {
                rowY = it->second.y + it->second.height / 2;
            } else if (column) {
                // One text holds every row: its lines are evenly spaced from its top.
                const DrawCommand& c = list.Commands()[static_cast<std::size_t>(column->index)];
                const int lines = static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')) + 1;
                const float pitch = column->rect.height / static_cast<float>(lines);
                rowY = column->rect.y + column->rect.height - pitch * (static_cast<float>(n) + 0.5f);
            } else {
                Fail("flag " + Describe("Flag " + std::to_string(n), flag) + " shows beside no row");
                continue;
            }
            const float centre = flag.y + flag.height / 2;
            if (std::fabs(centre - rowY) > Aim)
                Fail("flag " + Describe("Flag " + std::to_string(n), flag) + " is " + Number(centre - rowY) +
                     " px off its row's centre at y " + Number(rowY));
        }
    }

    void Sliders() {
        for (const auto& owned : scene.Objects()) {
            const auto* slider = owned->GetComponent<Slider>();
            if (!slider || !owned->ActiveInHierarchy()) continue;
            const Rect track = slider->GetComponent<RectTransform>()->ScreenRect();
            if (!OnScreen(track)) continue;
            const RectTransform* handle = slider->handleRect.Get();
            if (!handle) {
                Fail("slider " + Describe(NameOf(*owned), track) + " has no handle");
                continue;
            }
            const Rect h = handle->ScreenRect();
            const float centre = h.x + h.width / 2;
            const float v = slider->NormalizedValue();
            // The handle may run along the whole track or along the track less its own width.
            const float along = track.x + v * track.width;
            const float inset = track.x + h.width / 2 + v * (track.width - h.width);
            if (std::fabs(centre - along) > Aim && std::fabs(centre - inset) > Aim)
                Fail("slider " + Describe(NameOf(*owned), track) + " shows value " + Number(v) + " with its handle " +
                     Describe(NameOf(handle->gameObject()), h) + " at " +
                     Number((centre - track.x) / std::max(track.width, 1.0f)));
        }
    }

    void Carets() {
        for (const auto& owned : scene.Objects()) {
            const auto* field = owned->GetComponent<InputField>();
            if (!field || !owned->ActiveInHierarchy() || !field->CaretVisible()) continue;
            const Rect box = field->GetComponent<RectTransform>()->ScreenRect();
            const TextRenderer* shown = field->textComponent.Get();
            const LayoutElement* text = nullptr;
            for (const LayoutElement& e : elements)
                if (e.text && shown && e.object == &shown->gameObject()) text = &e;
            if (!text) {
                Fail("field " + Describe(NameOf(*owned), box) + " is focused but shows no caret");
                continue;
            }
            // The caret is the last character: the text's right end.
            const float caret = text->rect.x + text->rect.width;
            if (caret > box.x + box.width + Slack || caret < box.x - Slack)
                Fail("field " + Describe(NameOf(*owned), box) + " has its caret at x " + Number(caret) +
                     ", outside the field");
        }
    }

    // The art of a control and of what it holds (a track, a handle, a field's frame) keeps its shape.
    void Stretched() {
        if (!rules.artAspect) return;
        for (const LayoutElement& e : elements) {
            if (e.text || e.art.empty() || e.alpha < 0.05f || !OnScreen(e.rect) || e.rect.height < 1) continue;
            bool control = IsControl(e.object);
            for (const Transform* t = e.object->transform().Parent(); t && !control; t = t->Parent())
                control = IsControl(&t->gameObject());
            if (!control) continue;
            const float own = rules.artAspect(e.art);
            if (own <= 0) continue;
            // A picture showing part of its art is the art's whole drawn larger, and cut.
            const float stretch =
                (e.rect.width / std::max(e.uv.width, 1e-3f)) / (e.rect.height / std::max(e.uv.height, 1e-3f)) / own;
            if (stretch > rules.maxStretch || stretch < 1 / rules.maxStretch)
                Fail("picture " + Describe(e.name, e.rect) + " draws the art '" + e.art + "' stretched " +
                     Number(stretch) + " times out of its shape");
        }
    }

    // A board whose rows are all empty (nothing came, or the page could not be read) has no page
    // after it to show: its ">" arrow is dimmed rather than lit.
    void Pager() {
        bool board = false, rows = false;
        for (const auto& owned : scene.Objects())
            if (int n = 0; owned->ActiveInHierarchy() && std::sscanf(owned->name.c_str(), "Name Row %d", &n) == 1)
                board = true;
        if (!board) return;
        for (const LayoutElement& e : elements)
            if (int n = 0; e.text && !e.shown.empty() && std::sscanf(e.object->name.c_str(), "Name Row %d", &n) == 1)
                rows = true;
        if (rows) return;
        for (const LayoutElement& e : elements)
            if (e.text && e.shown == ">" && e.alpha > 0.6f)
                Fail("arrow " + Describe(e.name, e.rect) + " is lit though the board shows no row to page on from");
    }

    static std::string Number(float v) {
        std::ostringstream out;
        out.precision(3);
        out << v;
        return out.str();
    }

    const DrawList& list;
    Scene& scene;
    LayoutRules rules;
    std::vector<LayoutElement> elements;
    Rect screen;
    std::map<const GameObject*, std::vector<Rect>> pictures;
    std::set<const GameObject*> containers;
    std::vector<std::string> found;
};

} // namespace

std::string Describe(const std::string& name, const Rect& r) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(0);
    if (!name.empty()) out << "'" << name << "' ";
    out << "[x " << r.x << ", y " << r.y << ", " << r.width << " x " << r.height << "]";
    return out.str();
}

std::vector<LayoutElement> ElementsOf(const DrawList& list) {
    std::vector<LayoutElement> out;
    int index = -1;
    for (const DrawCommand& c : list.Commands()) {
        ++index;
        if (c.kind == DrawKind::Triangles || !c.source) continue;
        LayoutElement e;
        e.object = &c.source->gameObject();
        e.name = NameOf(*e.object);
        e.index = index;
        e.text = c.kind == DrawKind::Text;
        e.layer = c.sort.canvas;
        for (const Transform* t = &e.object->transform(); t && !e.piece; t = t->Parent())
            e.piece = t->gameObject().GetComponent<Tile>() != nullptr;
        if (e.text) {
            if (c.style.color.a < 0.05f) continue;
            e.rect = TextRect(c);
            e.lineHeight = c.style.lineHeight;
            e.shown = c.text;
            e.alpha = c.style.color.a;
        } else {
            if (c.color.a < 0.05f) continue;
            e.rect = PictureRect(c);
            e.alpha = c.color.a;
            e.uv = c.uvRect;
            if (c.sprite) e.art = c.sprite->name;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> CheckLayout(const DrawList& list, Scene& scene, const LayoutRules& rules) {
    return Checker(list, scene, rules).Run();
}

} // namespace zuno::testkit
