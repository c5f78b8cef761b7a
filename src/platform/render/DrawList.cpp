/*
 * Collects draw commands from a scene's renderers, sorts them and plays them to a Blitter. Reset
 * starts a list; AddWorld then sets the order and source before each renderer's AppendDraw, and
 * Add stamps new commands from that shared state. Only the range appended by AddWorld is sorted,
 * so commands already in the list keep their places ahead of it. Triangle commands hold ranges
 * into shared vertex and index arrays, which Reset empties along with the commands.
 */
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
    currentSource = nullptr;
    clipped = false;
}

// Caches the outcome of the dynamic casts by component slot, and the cache outlives Reset. A slot,
// and even an address, can be used again by a later component, so an entry counts only when both
// pointer and generation match.
DrawList::Role DrawList::RoleOf(const Component& c) {
    const std::uint32_t slot = c.SlotIndex();
    if (slot >= roles.size()) roles.resize(slot + 1);
    RoleEntry& entry = roles[slot];
    if (entry.component == &c && entry.generation == c.Generation()) return entry.role;
    entry.component = &c;
    entry.generation = c.Generation();
    entry.role = dynamic_cast<const Renderer*>(&c)          ? Role::Renderer
                 : dynamic_cast<const SortingGroup*>(&c)    ? Role::SortingGroup
                 : dynamic_cast<const ScreenSpaceRoot*>(&c) ? Role::ScreenSpaceRoot
                                                            : Role::None;
    return entry.role;
}

const Renderer* DrawList::AsRenderer(const Component& c) {
    // The plain cast is valid because the role was itself found by a dynamic cast.
    return RoleOf(c) == Role::Renderer ? static_cast<const Renderer*>(&c) : nullptr;
}

// Walks from the object up to the root. A screen-space root anywhere on the way settles the matter
// at once, which is why the climb goes on after a group has been found.
DrawList::Context DrawList::FindContext(const GameObject& object) {
    Context context;
    bool groupFound = false;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& part : t->gameObject().Components()) {
            const Component& c = *part;
            if (!c.IsAlive()) continue;
            const Role role = RoleOf(c);
            if (role == Role::ScreenSpaceRoot) {
                context.screenSpace = true;
                return context;
            }
            // The nearest group decides; a switched-off one groups nothing.
            if (!groupFound && role == Role::SortingGroup) {
                // Set even for a switched-off group, so that a group further out can't take its
                // place.
                groupFound = true;
                if (c.IsActiveAndEnabled()) context.group = &c;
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
        // Steps of 64 leave room to number up to 64 components without running into the next
        // object: the second object's first component gets 129. Skipped objects use up their step
        // too, so switching one off doesn't renumber the rest.
        rank += 64;
        if (!object.IsAlive() || !object.ActiveInHierarchy()) continue;
        long componentRank = rank;
        bool contextKnown = false;
        Context context;
        for (const auto& part : object.Components()) {
            const Component& c = *part;
            ++componentRank;
            if (!c.enabled || !c.IsAlive() || RoleOf(c) != Role::Renderer) continue;
            const auto& renderer = static_cast<const Renderer&>(c);
            // The hierarchy walk is put off until a live renderer turns up, and its result serves
            // the object's other renderers.
            if (!contextKnown) {
                context = FindContext(object);
                contextKnown = true;
            }
            // The context holds for the whole object, so its remaining renderers are left out as
            // well.
            if (context.screenSpace) break;
            DrawOrder order;
            order.rank = componentRank;
            if (context.group) {
                const auto& group = *static_cast<const SortingGroup*>(context.group);
                order.layer = group.sortingLayer, order.order = group.sortingOrder;
                order.innerLayer = renderer.sortingLayer, order.innerOrder = renderer.sortingOrder;
                order.group = context.group;
                order.groupRank = -1; // set by the first command the group draws
            } else {
                order.layer = renderer.sortingLayer, order.order = renderer.sortingOrder;
                order.groupRank = componentRank;
            }
            SetOrder(order);
            SetSource(&renderer);
            renderer.AppendDraw(*this);
        }
    }
    SortWorld(first);
}

void DrawList::SortWorld(std::size_t first) {
    // Sorted as compact keys side by side rather than as the large commands; ties keep the
    // order of appending, so the commands of one renderer (the particles of a system) stay in order.
    sortKeys.clear();
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawOrder& o = commands[i].sort;
        sortKeys.push_back(
            {o.layer, o.order, o.groupRank, o.innerLayer, o.innerOrder, o.rank, static_cast<std::uint32_t>(i)});
    }
    // std::sort isn't stable, so the index as last field is what keeps equal commands in order.
    // The canvas is left out of the key because AddWorld leaves it at 0.
    std::sort(sortKeys.begin(), sortKeys.end(), [](const SortKey& x, const SortKey& y) {
        return std::tie(x.layer, x.order, x.groupRank, x.innerLayer, x.innerOrder, x.rank, x.index) <
               std::tie(y.layer, y.order, y.groupRank, y.innerLayer, y.innerOrder, y.rank, y.index);
    });
    sortScratch.clear();
    // Goes through a second buffer, since reordering in place would overwrite commands still to be
    // read.
    for (const SortKey& k : sortKeys) sortScratch.push_back(commands[k.index]);
    std::copy(sortScratch.begin(), sortScratch.end(), commands.begin() + static_cast<std::ptrdiff_t>(first));
}

DrawCommand& DrawList::Add(DrawKind kind) {
    // The group takes the rank of its first renderer that draws. If its members rank 129 and 321,
    // both get group rank 129, so a lone renderer of rank 200 on the same layer and order comes
    // after both instead of between them.
    if (current.group && current.groupRank < 0)
        current.groupRank = groupRanks.try_emplace(current.group, current.rank).first->second;
    // Fill in the returned command before the next Add, since growing the list may move it.
    DrawCommand& c = commands.emplace_back();
    c.kind = kind;
    c.sort = current;
    c.source = currentSource;
    c.clipped = clipped;
    if (clipped) c.clip = clip;
    return c;
}

// Call after appending the geometry, with the counts noted beforehand: the ranges run from there
// to the end. A first vertex of 10 with 14 now stored gives 4 vertices.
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
    const DrawCommand* clippedBy = nullptr; // the command whose clip is in force
    for (const DrawCommand& c : commands) {
        // The clip is passed on only when it changes. The first comparison also guards the last
        // one: clippedBy is read only when both it and this command have a clip.
        if (c.clipped != (clippedBy != nullptr) || (c.clipped && !(c.clip == clippedBy->clip))) {
            blitter.SetClip(c.clipped ? &c.clip : nullptr);
            clippedBy = c.clipped ? &c : nullptr;
        }
        bool drawn = false;
        switch (c.kind) {
        case DrawKind::Picture: drawn = blitter.DrawPicture(c); break;
        case DrawKind::Text: drawn = blitter.DrawText(c); break;
        case DrawKind::Triangles: drawn = blitter.DrawTriangles(c, Vertices(c), Indices(c)); break;
        }
        // One command that fails (a texture that could not be made) costs only itself.
        if (!drawn) ++failed;
    }
    // Leaves the blitter unclipped for whatever draws next.
    if (clippedBy) blitter.SetClip(nullptr);
    return failed;
}

} // namespace zuno
