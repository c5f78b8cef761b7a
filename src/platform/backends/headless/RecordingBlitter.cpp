/*
 * Stores each draw command as a plain record and answers whether it would have been drawn. Clear
 * starts a new frame by dropping the previous records, so Names and Frame must be read before the
 * next Clear.
 */
#include "platform/backends/headless/RecordingBlitter.h"

namespace zuno {

void RecordingBlitter::Clear(Color clearColor, Vector2 screenPixels) {
    background = clearColor;
    screen = screenPixels;
    ++frames;
    frame.clear();
}

// The reference points into the frame vector and is good only until the next command is recorded.
RecordingBlitter::Draw& RecordingBlitter::Record(const DrawCommand& c, std::string name) {
    Draw& d = frame.emplace_back();
    d.kind = c.kind;
    d.sort = c.sort;
    d.name = std::move(name);
    d.position = c.position;
    d.size = c.size;
    d.degrees = c.degrees;
    // Text carries its color in the style, other kinds in the command itself.
    d.color = c.kind == DrawKind::Text ? c.style.color : c.color;
    d.fit = c.fit;
    d.uvRect = c.uvRect;
    return d;
}

bool RecordingBlitter::DrawPicture(const DrawCommand& c) {
    const std::string name = c.sprite ? c.sprite->name : std::string();
    Draw& d = Record(c, name);
    // Refused pictures and those without a sprite stay in the frame, marked as not drawn.
    d.drawn = c.sprite && !(refuse && refuse(c));
    return d.drawn;
}

bool RecordingBlitter::DrawText(const DrawCommand& c) {
    Draw& d = Record(c, std::string(c.text));
    d.drawn = !c.text.empty();
    return d.drawn;
}

bool RecordingBlitter::DrawTriangles(const DrawCommand& c, std::span<const Vector2> vertices,
                                     std::span<const int> indices) {
    Draw& d = Record(c, "triangles");
    d.vertices.assign(vertices.begin(), vertices.end());
    // Fewer than three indices make no triangle; the vertices are kept all the same.
    d.drawn = indices.size() >= 3;
    return d.drawn;
}

std::vector<std::string> RecordingBlitter::Names() const {
    std::vector<std::string> out;
    out.reserve(frame.size());
    for (const Draw& d : frame) out.push_back(d.name);
    return out;
}

} // namespace zuno
