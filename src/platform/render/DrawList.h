#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/CameraProjection.h"
#include "platform/render/DrawCommand.h"

namespace zuno {

class Blitter;
class Renderer;

// The sorted list of what one frame shows, built on the engine side and handed to a backend's
// blitter. The world pass walks the scene in creation order, lets every active, enabled
// renderer outside a canvas append its commands (in screen pixels, through the one camera
// projection) and sorts them by DrawOrder; canvases then append theirs on top, in their order.
class DrawList {
public:
    // Empties the list for a frame seen through `projection`, cleared to `background`.
    void Reset(const CameraProjection& projection, Color background);

    // The world pass.
    void AddWorld(const Scene& scene);

    // The component as a renderer, or nullptr (for passes that walk components themselves).
    const Renderer* AsRenderer(const Component& component);

    // Where commands appended from now on go in the drawing order (used by the passes).
    void SetOrder(const DrawOrder& order) { current = order; }
    // The renderer whose commands are appended from now on (used by the passes).
    void SetSource(const Component* renderer) { currentSource = renderer; }
    // Commands appended from now on are drawn only inside `area` (a canvas inside the screen's
    // insets); nullptr: anywhere.
    void SetClip(const Rect* area) {
        clipped = area != nullptr;
        if (area) clip = *area;
    }

    // For renderers: appends a command of `kind` at the current drawing position.
    DrawCommand& Add(DrawKind kind);
    // For renderers: push vertices (screen pixels) and indices (from the first pushed vertex)
    // of a triangles command, then add the command with AddTriangles.
    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int IndexCount() const { return static_cast<int>(indices.size()); }
    void PushVertex(Vector2 v) { vertices.push_back(v); }
    void PushIndex(int i) { indices.push_back(i); }
    // A triangles command over the vertices and indices pushed since `firstVertex`, `firstIndex`.
    void AddTriangles(Color color, int firstVertex, int firstIndex);

    const CameraProjection& projection() const { return view; }
    Vector2 ScreenSize() const { return view.screen; }
    Color Background() const { return background; }
    const std::vector<DrawCommand>& Commands() const { return commands; }
    std::span<const Vector2> Vertices(const DrawCommand& c) const;
    std::span<const int> Indices(const DrawCommand& c) const;

    // Hands every command to `blitter` in order. Returns how many it could not draw.
    int Rasterize(Blitter& blitter) const;

private:
    // The sorting group and canvas above an object, looked up once per object that draws.
    struct Context {
        const Component* group = nullptr; // an active, enabled SortingGroup, or none
        bool screenSpace = false;         // under a canvas: drawn by the canvas instead
    };
    Context FindContext(const GameObject& object);

    // What a component is to drawing, found with one cast in the component's lifetime and kept
    // by its handle slot, so the per-frame walk costs no casts.
    enum class Role : std::uint8_t {
        None,
        Renderer,
        SortingGroup,
        ScreenSpaceRoot
    };
    struct RoleEntry {
        const Component* component = nullptr;
        std::uint32_t generation = 0;
        Role role = Role::None;
    };
    Role RoleOf(const Component& component);
    void SortWorld(std::size_t first);

    CameraProjection view;
    bool clipped = false;
    Rect clip;
    Color background = Color::Black();
    std::vector<DrawCommand> commands;
    std::vector<Vector2> vertices;
    std::vector<int> indices;
    DrawOrder current;
    const Component* currentSource = nullptr;
    // A sorting group takes the creation rank of the first of its parts that draws.
    std::unordered_map<const void*, long> groupRanks;
    std::vector<RoleEntry> roles;
    // One world command's place in the order, as SortWorld compares it (the world has one canvas).
    struct SortKey {
        int layer, order;
        long groupRank;
        int innerLayer, innerOrder;
        long rank;
        std::uint32_t index;
    };
    std::vector<SortKey> sortKeys;        // reused by SortWorld
    std::vector<DrawCommand> sortScratch; // reused by SortWorld
};

} // namespace zuno
