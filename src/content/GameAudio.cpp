#include "content/GameAudio.h"

#include "platform/core/Engine.h"

namespace zuno {

AudioManager* AddAudioManager(const SoundSet& sounds, int startTrack) {
    GameObject* root = CreateGameObject("AudioManager");
    auto* audio = root->AddComponent<AudioManager>();
    for (std::size_t i = 0; i < sounds.music.size(); ++i) {
        GameObject* track = CreateGameObject("Music " + std::to_string(i), &root->transform());
        auto* source = track->AddComponent<AudioSource>();
        source->clip = sounds.music[i];
        source->loop = true;
        source->volume = 0;
        audio->musics.emplace_back(source);
    }
    if (startTrack >= 0 && startTrack < static_cast<int>(audio->musics.size()))
        audio->curMusic = audio->musics[static_cast<std::size_t>(startTrack)];
    audio->effects = sounds.effects;
    audio->SetTemplate(EmitterTemplate());
    return audio;
}

Prefab<SoundEffect> EmitterTemplate() {
    return {[] {
        GameObject* emitter = CreateGameObject("SoundEffect");
        auto* source = emitter->AddComponent<AudioSource>();
        auto* effect = emitter->AddComponent<SoundEffect>();
        effect->audioSource = Ref(source);
        return effect;
    }};
}

} // namespace zuno
