#pragma once
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundEffect.h"
#include "content/GameAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// A live audio manager whose clip at sound index i is named "sound i", so the recording device
// shows which indices played.
inline AudioManager* AddTestAudio() {
    GameObject* go = CreateGameObject("AudioManager");
    auto* audio = go->AddComponent<AudioManager>();
    for (int i = 0; i < 30; ++i)
        audio->effects.push_back(
            std::make_shared<AudioClip>("sound " + std::to_string(i), std::vector<float>(441, 0.1f)));
    audio->SetTemplate(EmitterTemplate());
    return audio;
}

struct PlayedSound {
    int index;
    Vector3 position;
    bool operator==(const PlayedSound&) const = default;
};

// The sound indices played since the last call, in order.
inline std::vector<int> TakeSounds(TestWorld& world) {
    std::vector<int> played;
    for (const auto& call : world.audio.CallsOf(RecordingAudioDevice::CallKind::PlayOneShot))
        played.push_back(std::stoi(call.clipName.substr(6)));
    world.audio.ClearCalls();
    return played;
}

// The same with where each one played.
inline std::vector<PlayedSound> TakePlacedSounds(TestWorld& world) {
    std::vector<PlayedSound> played;
    for (const auto& call : world.audio.CallsOf(RecordingAudioDevice::CallKind::PlayOneShot))
        played.push_back({std::stoi(call.clipName.substr(6)), call.position});
    world.audio.ClearCalls();
    return played;
}

} // namespace zuno::testkit
