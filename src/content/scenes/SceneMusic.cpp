/*
 * Turns the `menu` flag into one request to the shared audio manager.
 */
#include "content/scenes/SceneMusic.h"

#include "audio/AudioManager.h"

namespace zuno {

void SceneMusic::Start() {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;
    // Read only here, so set `menu` before the first frame.
    if (menu)
        audio->ToMenu();
    else
        audio->ToMain();
}

} // namespace zuno
