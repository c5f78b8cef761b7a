#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zuno {

class Scene;

// A pending background load; `isDone` turns true at the frame boundary where the scene is in.
struct SceneLoad {
    std::string sceneName;
    bool isDone = false;
};

// Scenes by name, each a builder that lays the scene's objects out in code.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(const std::string& name, Builder build);
    bool Has(const std::string& name) const { return builders.count(name) != 0; }
    // Replaces every open scene (all objects not marked to survive loads) by `name` at the end
    // of this frame. An unknown name logs one line and never reports done.
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    // Builds `name` into the current world at once, replacing what is open.
    bool LoadNow(const std::string& name);
    const std::string& ActiveSceneName() const { return active; }

    void CompletePending(Scene& scene);

private:
    std::unordered_map<std::string, Builder> builders;
    std::vector<std::shared_ptr<SceneLoad>> pending;
    std::string active;
    Scene* world = nullptr;
    friend class Engine;
};

} // namespace zuno
