#include "sceneflow/CustomButton.h"

#include "audio/PlaySound.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

void CustomButton::Start() {
    cam = Ref(Camera::Main());
    Button::Start();
}

void CustomButton::OnPointerEnter(const PointerEvent&) {
    if (TextRenderer* caption = text.Get()) {
        color = caption->color;
        caption->color = Color::White();
    }
    if (Image* image = img.Get()) image->color = Color::White();
}

void CustomButton::OnPointerExit(const PointerEvent&) {
    // The image takes the caption's saved colour too: the two are laid out alike.
    if (Image* image = img.Get()) image->color = color;
    if (TextRenderer* caption = text.Get()) caption->color = color;
}

void CustomButton::OnPointerClick(const PointerEvent& event) {
    // The button's point on screen, turned into the world for the sound's position.
    const RectTransform* rect = GetComponent<RectTransform>();
    const Vector3 screen = rect ? Vector3(rect->ScreenPivot()) : transform().Position();
    const Camera* camera = cam.Get();
    const Vector3 p = camera ? camera->ScreenToWorldPoint(screen) : Vector3::Zero();
    PlaySound(KeySounds, p, 0.44f);
    PlaySound(Sound::Ting, p, 0.24f);
    Button::OnPointerClick(event);
}

} // namespace zuno
