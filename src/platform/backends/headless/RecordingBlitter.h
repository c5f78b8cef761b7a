#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Blitter.h"

namespace zuno {

// A blitter that draws nothing and keeps what it was given, frame by frame, as plain data:
// the second backend a draw list needs, for tests. Pictures for which `refuse` answers true are
// refused, as a backend refuses one whose texture could not be made.
class RecordingBlitter : public Blitter {
public:
    // One command as received.
    struct Draw {
        DrawKind kind = DrawKind::Picture;
        DrawOrder sort;
        std::string name; // the art's name (pictures) or the text (texts)
        Vector2 position;
        Vector2 size;
        float degrees = 0;
        Color color;
        PictureFit fit = PictureFit::Snapped;
        Rect uvRect;
        std::vector<Vector2> vertices; // triangles
        bool drawn = false;
    };

    void Clear(Color background, Vector2 screen) override;
    bool DrawPicture(const DrawCommand& command) override;
    bool DrawText(const DrawCommand& command) override;
    bool DrawTriangles(const DrawCommand& command, std::span<const Vector2> vertices,
                       std::span<const int> indices) override;

    // What the last frame drew, bottom first.
    const std::vector<Draw>& Frame() const { return frame; }
    // The names (art or text) of the last frame's draws, bottom first.
    std::vector<std::string> Names() const;
    Color background;
    Vector2 screen;
    int frames = 0;
    std::function<bool(const DrawCommand&)> refuse;

private:
    Draw& Record(const DrawCommand& command, std::string name);
    std::vector<Draw> frame;
};

} // namespace zuno
