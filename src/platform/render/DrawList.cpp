#include "platform/render/DrawList.h"

#include <algorithm>
#include <tuple>

#include "platform/render/Blitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Renderers.h"
#include "platform/render/ScreenSpaceRoot.h"

namespace zuno {

bool DrawOrder::operator<(const DrawOrder& o) const {
    return std::tie(canvas, layer, order, groupRank, innerLayer, innerOrder, rank) <
           std::tie(o.canvas, o.layer, o.order, o.groupRank, o.innerLayer, o.innerOrder, o.rank);
}

void DrawList::Reset(const CameraProjection& projection, Color clearColor) {
    view = projection;
    background = clearColor;
    commands.clear();
    vertices.clear();
    indices.clear();
    groupRanks.clear();
    current = {};
}

DrawList::Context DrawList::FindContext(const GameObject& object) {
    Context context;
    bool groupFound = false;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& part : t->gameObject().Components()) {
            const Component* c = part.get();
            if (!c->IsAlive()) continue;
            if (dynamic_cast<const ScreenSpaceRoot*>(c)) {
                context.screenSpace = true;
                return context;
            }
            // The nearest group decides; a switched-off one groups nothing.
            if (!groupFound && dynamic_cast<const SortingGroup*>(c)) {
                groupFound = true;
                if (c->IsActiveAndEnabled()) context.group = c;
            }
        }
    }
    return context;
}

void DrawList::AddWorld(const Scene& scene) {
    const std::size_t first = commands.size();
    long rank = 0;
    for (const auto& owned : scene.Objects()) {
        const GameObject& object = *owned;
        rank += 64;
        if (!object.IsAlive() || !object.ActiveInHierarchy()) continue;
        long componentRank = rank;
        bool contextKnown = false;
        Context context;
        for (const auto& part : object.Components()) {
            const Component* c = part.get();
            ++componentRank;
            if (!c->IsAlive() || !c->enabled) continue;
            // One cast per component, to the common base; each renderer knows how it draws.
            const auto* renderer = dynamic_cast<const Renderer*>(c);
            if (!renderer) continue;
            if (!contextKnown) {
                context = FindContext(object);
                contextKnown = true;
            }
            if (context.screenSpace) break;
            DrawOrder order;
            order.rank = componentRank;
            if (context.group) {
                const auto& group = *static_cast<const SortingGroup*>(context.group);
                order.layer = group.sortingLayer, order.order = group.sortingOrder;
                order.innerLayer = renderer->sortingLayer, order.innerOrder = renderer->sortingOrder;
                order.group = context.group;
                order.groupRank = -1; // set by the first command the group draws
            } else {
                order.layer = renderer->sortingLayer, order.order = renderer->sortingOrder;
                order.groupRank = componentRank;
            }
            SetOrder(order);
            renderer->AppendDraw(*this);
        }
    }
    // Stable, so that the commands of one renderer (the particles of a system) keep their order.
    std::stable_sort(commands.begin() + static_cast<std::ptrdiff_t>(first), commands.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.sort < b.sort; });
}

DrawCommand& DrawList::Add(DrawKind kind) {
    if (current.group && current.groupRank < 0)
        current.groupRank = groupRanks.try_emplace(current.group, current.rank).first->second;
    DrawCommand& c = commands.emplace_back();
    c.kind = kind;
    c.sort = current;
    return c;
}

void DrawList::AddTriangles(Color color, int firstVertex, int firstIndex) {
    DrawCommand& c = Add(DrawKind::Triangles);
    c.color = color;
    c.firstVertex = firstVertex;
    c.vertexCount = VertexCount() - firstVertex;
    c.firstIndex = firstIndex;
    c.indexCount = IndexCount() - firstIndex;
}

std::span<const Vector2> DrawList::Vertices(const DrawCommand& c) const {
    return {vertices.data() + c.firstVertex, static_cast<std::size_t>(c.vertexCount)};
}

std::span<const int> DrawList::Indices(const DrawCommand& c) const {
    return {indices.data() + c.firstIndex, static_cast<std::size_t>(c.indexCount)};
}

int DrawList::Rasterize(Blitter& blitter) const {
    blitter.Clear(background, view.screen);
    int failed = 0;
    for (const DrawCommand& c : commands) {
        bool drawn = false;
        switch (c.kind) {
        case DrawKind::Picture: drawn = blitter.DrawPicture(c); break;
        case DrawKind::Text: drawn = blitter.DrawText(c); break;
        case DrawKind::Triangles: drawn = blitter.DrawTriangles(c, Vertices(c), Indices(c)); break;
        }
        // One command that fails (a texture that could not be made) costs only itself.
        if (!drawn) ++failed;
    }
    return failed;
}

} // namespace zuno
