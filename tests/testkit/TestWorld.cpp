#include "testkit/TestWorld.h"

#include "platform/store/Preferences.h"

namespace zuno::testkit {

namespace {
EngineConfig Seeded(std::uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    return config;
}
} // namespace

TestWorld::TestWorld(std::uint64_t seed, Vector2 screen)
    : backend(screen), engineHolder(std::make_unique<Engine>(Seeded(seed))) {
    engineHolder->SetBackend(&backend);
    Preferences::Use(&preferences);
    AudioDevice::SetCurrent(&audio);
    AudioDevice::UpdateEachFrame(*engineHolder);
}

// The preferences, the sound device and everything else the engine was told to use end with it.
TestWorld::~TestWorld() { engineHolder.reset(); }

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
