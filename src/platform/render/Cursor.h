#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"

namespace zuno {

// A cursor picture: art name and size in image pixels.
struct CursorImage {
    std::string name;
    Vector2 size{64, 64};

    static std::shared_ptr<const CursorImage> Make(std::string name, Vector2 size = {64, 64}) {
        return std::make_shared<CursorImage>(CursorImage{std::move(name), size});
    }
};
using CursorRef = std::shared_ptr<const CursorImage>;

// The system cursor of the current engine. A backend that can show cursors installs the hook
// (after the engine is made); headless it only records. Without an engine the calls do nothing.
class Cursor {
public:
    using Hook = std::function<void(const CursorImage*, Vector2 hotSpot)>;
    static void Set(const CursorRef& image, Vector2 hotSpot);
    static const CursorImage* Current();
    static void SetHook(Hook hook);
};

} // namespace zuno
