/*
 * Swaps the world's contents by running the builder stored under a scene's name. LoadAsync only
 * queues a request; CompletePending later passes it to LoadNow, which does the work.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace zuno {

// A second builder under the same name replaces the first.
void SceneManager::Register(const std::string& name, Builder build) { builders[name] = std::move(build); }

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    if (!Has(name)) {
        Log::Write("Scene '" + name + "' is not known and cannot be loaded");
        return load;
    }
    pending.push_back(load);
    return load;
}

bool SceneManager::LoadNow(const std::string& name) {
    auto it = builders.find(name);
    if (it == builders.end() || !world) {
        Log::Write("Scene '" + name + "' is not known and cannot be loaded");
        return false;
    }
    world->DestroyAllButPersistent();
    active = name;
    // Holds back every Awake until the builder has finished and the function returns.
    ConstructionScope scope(*world);
    it->second(*world);
    return true;
}

void SceneManager::CompletePending(Scene&) {
    if (pending.empty()) return;
    // Emptying the queue first lets a builder request another load, which then waits for the next
    // call.
    auto loads = std::move(pending);
    pending.clear();
    for (auto& load : loads)
        if (LoadNow(load->sceneName)) load->isDone = true;
}

} // namespace zuno
