#include "sceneflow/SceneChanger.h"

#include "presentation/Tweener.h"

namespace zuno {

void SceneChanger::Awake() {
    // A copy that arrives with a later load of the first scene leaves at once.
    if (!ClaimInstance(this)) return;
    DontDestroyOnLoad(&gameObject());
}

void SceneChanger::Start() {
    // The start camera is optional: only a scene without a camera of its own needs one.
    if (!RequireFields({{"blinders", blinders}, {"spinner", spinner}, {"canvas", canvas}})) return;
    if (!sceneToLoadAtStart.empty()) ChangeScene(sceneToLoadAtStart, true, true);
}

void SceneChanger::Update() {
    if (operation && operation->isDone) {
        operation.reset();
        Invoke("After", 0.1f, [this] { After(); });
    }
}

void SceneChanger::ChangeScene(const std::string& sceneName, bool silent, bool closeBlinders) {
    if (GameObject* cam = startCam.Get()) cam->SetActive(true);
    silentChange = silent;
    if (closeBlinders) {
        blinders->Close(silent);
        TweenSpinner(Vector3::One(), true);
    }
    sceneToLoad = sceneName;
    // A second request before the load starts replaces the first: only the last scene loads.
    CancelInvoke("DoChangeScene");
    Invoke("DoChangeScene", blinders->duration, [this] { DoChangeScene(); });
}

void SceneChanger::AttachCamera() { canvas->camera = Ref(Camera::Main()); }

void SceneChanger::DoChangeScene() { operation = Engine::Require().scenes().LoadAsync(sceneToLoad); }

void SceneChanger::After() {
    blinders->Open(silentChange);
    TweenSpinner(Vector3::Zero(), false);
}

void SceneChanger::TweenSpinner(Vector3 scale, bool growing) {
    Tweener* tweener = Tweener::Instance.Get();
    if (!tweener) return;
    if (growing)
        tweener->ScaleTo(&*spinner, scale, 0.2f, 0, TweenEasings::BounceEaseOut);
    else
        tweener->ScaleTo(&*spinner, scale, 0.2f, 0, TweenEasings::QuadraticEaseIn);
}

} // namespace zuno
