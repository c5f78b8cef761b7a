#include "audio/SoundEffect.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace zuno {

void SoundEffect::Awake() {
    // Emitters follow the persistent manager through scene loads.
    DontDestroyOnLoad(&gameObject());
}

void SoundEffect::Play(const ClipPtr& clip, float volume, bool pitchShift) {
    AudioSource* source = audioSource.Get();
    if (!clip || !source) {
        DoDestroy();
        return;
    }
    gameObject().name = clip->name;
    // From the cosmetic stream: a game with sound deals the same letters as one without.
    if (pitchShift) source->pitch = 1 + Random::Cosmetic().Range(-0.2f, 0.2f);
    const AudioManager* manager = AudioManager::Instance.Get();
    source->PlayOneShot(clip, (manager ? manager->volume : 1.0f) * volume);
    Invoke("DoDestroy", clip->Length() * 1.2f, [this] { DoDestroy(); });
}

void SoundEffect::DoDestroy() {
    if (AudioManager* manager = AudioManager::Instance.Get()) manager->ReturnToPool(this);
}

} // namespace zuno
