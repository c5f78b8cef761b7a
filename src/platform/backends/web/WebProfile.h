#pragma once
#include <filesystem>

namespace zuno {

// The player's folder in the browser: an IndexedDB-backed folder (IDBFS) mounted at a path.
// Loading it is asynchronous, so the game starts only once Ready() turns true; Save() copies
// the folder back to IndexedDB after a write.
class WebProfile {
public:
    // Mounts the folder and starts reading what the browser kept of it.
    static void Mount(const std::filesystem::path& folder);
    static bool Ready();
    // Queues a copy of the folder to IndexedDB; a write while one is running starts another after it.
    static void Save();
    // Copies the folder to IndexedDB also whenever the page is hidden or left.
    static void SaveWhenHidden();
};

} // namespace zuno
