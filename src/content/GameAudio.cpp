/*
 * Assembles the audio manager's object tree in code. The overload taking a finished set does the
 * building, with one child source per track; the overload taking a future runs it on empty
 * placeholders, then attaches a component that holds the future. Both install the emitter template
 * before returning.
 */
#include "content/GameAudio.h"

#include "content/sounds/PendingSoundSet.h"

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
        // Tracks start at zero volume, so none is heard until something raises it.
        source->volume = 0;
        audio->musics.emplace_back(source);
    }
    // An index outside the list leaves curMusic untouched instead of reading past the vector.
    if (startTrack >= 0 && startTrack < static_cast<int>(audio->musics.size()))
        audio->curMusic = audio->musics[static_cast<std::size_t>(startTrack)];
    audio->effects = sounds.effects;
    audio->SetTemplate(EmitterTemplate());
    return audio;
}

AudioManager* AddAudioManager(std::shared_future<SoundSet> sounds, int startTrack) {
    // Silent tracks stand in for the music until it is synthesized.
    SoundSet placeholders;
    // Sized so that the menu track's index already has a source, which lets startTrack resolve
    // before any clip exists.
    placeholders.music.resize(SoundSet::MenuTrack + 1);
    AudioManager* audio = AddAudioManager(placeholders, startTrack);
    audio->gameObject().AddComponent<PendingSoundSet>()->sounds = std::move(sounds);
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
