#include "testkit/TestWorld.h"

#include "platform/store/Preferences.h"

namespace zuno::testkit {

TestWorld::TestWorld(std::uint64_t seed, Vector2 screen) : backend(screen) {
    EngineConfig config;
    config.seed = seed;
    engineHolder = std::make_unique<Engine>(config);
    engineHolder->SetBackend(&backend);
    Preferences::Use(&preferences);
    AudioDevice::SetCurrent(&audio);
    AudioDevice::UpdateEachFrame(*engineHolder);
}

TestWorld::~TestWorld() {
    engineHolder.reset();
    AudioDevice::SetCurrent(nullptr);
    Preferences::Use(nullptr);
}

Camera& TestWorld::MainCamera() {
    if (Camera* cam = Camera::Main()) return *cam;
    GameObject* go = CreateGameObject("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    return *go->AddComponent<Camera>();
}

void TestWorld::PointerToWorld(Vector2 world) {
    const Vector3 screen = MainCamera().WorldToScreenPoint(Vector3(world));
    PointerToScreen(screen.xy());
}

} // namespace zuno::testkit
