#include "presentation/BoxOutlinerScript.h"

#include "platform/core/Log.h"
#include "platform/render/Renderers.h"

namespace zuno {

void BoxOutlinerScript::Start() { RequireFields({{"innerObject", innerObject}}); }

void BoxOutlinerScript::DoOutline() {
    Log::Write("Fixing outline");
    const SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (!sprite) return;
    const Vector2 b = sprite->Bounds().Size();
    // A flat or missing sprite has no frame to make; dividing by its zero size would wreck the scale.
    if (b.x <= 0 || b.y <= 0) return;
    innerObject->SetLocalScale({1 - outlineWidth / b.x, 1 - outlineWidth / b.y, 1});
}

} // namespace zuno
