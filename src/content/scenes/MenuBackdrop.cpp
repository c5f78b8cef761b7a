#include "content/scenes/MenuBackdrop.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "presentation/Tweener.h"

namespace zuno {

void BuildMenuBackdrop() {
    GameObject* camera = CreateGameObject("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->isMain = true;
    // A menu keeps its height on every screen; a tall one shows a narrower strip of the world.
    cam->minVisibleAspect = 0;
    camera->AddComponent<AudioListener>();

    GameObject* background = CreateGameObject("Background");
    background->AddComponent<SpriteRenderer>()->sprite = Sprite::Make("background", {17.8f, 10});
    background->transform().SetLocalScale({1.4f, 4.5f, 1}); // covers 21:9 and a tall phone alike

    CreateGameObject("Tweener")->AddComponent<Tweener>();
}

TextRenderer* MenuText(GameObject* go, const std::string& text, float size, Color color, TextAlign align) {
    auto* label = go->AddComponent<TextRenderer>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    label->color = color;
    label->align = align;
    return label;
}

} // namespace zuno
