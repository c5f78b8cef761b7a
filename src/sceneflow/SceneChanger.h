#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Canvas.h"
#include "sceneflow/Blinders.h"

namespace zuno {

// The one way from screen to screen: closes the blinders, shows the spinner, loads the next
// scene in the background and opens the blinders on it. It survives scene loads, and so do the
// blinders, the spinner, the canvas and the camera object, which sit under its object.
class SceneChanger : public Component, public SingleInstance<SceneChanger> {
public:
    Ref<Blinders> blinders;
    Ref<Transform> spinner; // laid out at scale 0
    std::string sceneToLoadAtStart;
    Ref<Canvas> canvas;
    Ref<GameObject> startCam;
    std::shared_ptr<SceneLoad> operation;
    std::string sceneToLoad;
    // Whether the change under way closes and opens the blinders without their sounds.
    bool silentChange = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // `silent` closes and opens the blinders of this change without their sounds; the start-up
    // load is silent, so the first scene opens with one swoosh, not two.
    void ChangeScene(const std::string& sceneName, bool silent = false, bool closeBlinders = true);
    // Gives `canvas` the current scene's main camera.
    void AttachCamera();

private:
    void DoChangeScene();
    void After();
    void TweenSpinner(Vector3 scale, bool growing);
};

} // namespace zuno
