#include "content/sounds/PendingSoundSet.h"

#include <chrono>

namespace zuno {

void PendingSoundSet::Update() {
    if (!sounds.valid() || sounds.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    enabled = false;
    auto* audio = GetComponent<AudioManager>();
    if (!audio) return;
    const SoundSet& set = sounds.get();
    for (std::size_t i = 0; i < audio->musics.size() && i < set.music.size(); ++i)
        if (AudioSource* track = audio->musics[i].Get()) track->clip = set.music[i];
    audio->effects = set.effects;
    // The manager started with silent tracks; starting it again plays the current one as its
    // first start would have.
    audio->Start();
}

} // namespace zuno
