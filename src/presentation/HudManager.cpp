#include "presentation/HudManager.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zuno {

void HudManager::Awake() {
    if (!ClaimInstance(this)) return;
}

// The message line may be missing: DisplayMessage says so when asked.
void HudManager::Start() { RequireFields({{"worldCanvas", worldCanvas}, {"flyingText", flyingText}}); }

void HudManager::Update() {
    // The fade runs in real time; with the game paused the scaled delta is 0, so use the unscaled one.
    const float scale = Time::TimeScale();
    const float step = scale > 0 ? Time::DeltaTime() / scale : Time::UnscaledDeltaTime();
    if (std::fabs(messageAlpha) <= step)
        messageAlpha = 0;
    else
        messageAlpha += messageAlpha > 0 ? -step : step;
    if (messageAlpha <= 1)
        if (TextRenderer* line = infoDisplay.Get()) line->color = Color::White().WithAlpha(messageAlpha);
}

void HudManager::DisplayMessage(const std::string& msg, float delay) {
    TextRenderer* line = infoDisplay.Get();
    if (!line) {
        Log::Write("Message display area not set!");
        return;
    }
    line->text = msg;
    line->color = Color::White();
    messageAlpha = delay + 1;
}

void HudManager::ShowStatus(float x, float y, const std::string& str, Color c) {
    FlyingText* status = Instantiate(flyingText, {x, y + 1, 0});
    if (!status) return;
    if (TextRenderer* label = status->GetComponent<TextRenderer>()) {
        label->color = c;
        label->text = str;
    }
    // Keeping its local values makes (x, y + 1) a position on the canvas.
    status->transform().SetParent(&*worldCanvas, false);
}

} // namespace zuno
