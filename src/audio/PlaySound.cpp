/*
 * Lets callers request sounds and particle effects without holding a manager: the current instance
 * is looked up per call, and without one nothing happens.
 */
#include "audio/PlaySound.h"

#include "audio/AudioManager.h"
#include "audio/EffectManager.h"
#include "platform/core/Random.h"

namespace zuno {

void PlaySound(Sound sound, Vector3 position, float volume) {
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->PlayEffectAt(SoundIndex(sound), position, volume, true);
}

void PlaySound(SoundRange range, Vector3 position, float volume) {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;
    // The added 1 makes the last sound eligible: indices 4 to 6 pass 4 and 7. The cosmetic stream
    // keeps this draw from altering game results.
    const int pick = Random::Cosmetic().Range(SoundIndex(range.first), SoundIndex(range.last) + 1);
    audio->PlayEffectAt(pick, position, volume, true);
}

void PlaySwooshPair(Vector3 position) {
    PlaySound(Sound::Swoosh, position, SwooshVolume);
    PlaySound(Sound::WhooshLow, position, WhooshLowVolume);
}

GameObject* PlayEffect(Effect effect, Vector3 position, float angle) {
    EffectManager* effects = EffectManager::Instance.Get();
    return effects ? effects->AddEffect(EffectIndex(effect), position, angle) : nullptr;
}

} // namespace zuno
