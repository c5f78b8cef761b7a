#include "play/Tile.h"

#include <cctype>

#include "audio/AudioManager.h"
#include "audio/EffectManager.h"
#include "platform/core/Random.h"
#include "presentation/Pulsater.h"

namespace zuno {

namespace {

void PlaySound(int index, Vector3 position, float volume) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayEffectAt(index, position, volume, true);
}

GameObject* PlayEffect(int index, Vector3 position) {
    if (EffectManager* effects = EffectManager::Instance.Get()) return effects->AddEffect(index, position, 0);
    return nullptr;
}

} // namespace

void Tile::SetLetter(const std::string& l) {
    letter = l;
    if (TextRenderer* text = letterText.Get()) {
        std::string shown = l;
        for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        text->text = shown;
    }
}

void Tile::PlayKeySound(Vector3 position, float volume) {
    // The click is drawn only when it can be heard, so a game without audio deals the same
    // letters whether or not a sound device is present.
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->PlayEffectAt(Random::Shared().Range(4, 8), position, volume, true);
}

void Tile::Boom(Color color) {
    const Vector3 p = transform().Position();
    PlayKeySound(p, 0.44f);
    PlaySound(10, p, 0.24f);
    if (TextRenderer* text = letterText.Get()) text->color = color;
    PlayEffect(2, p);
    Invoke("DoBoom", boomDelay, [this] { DoBoom(); });
    if (Pulsater* pulse = letterPulsater.Get()) pulse->Pulsate();
}

void Tile::DoBoom() {
    const Vector3 p = transform().Position();
    PlayEffect(0, p);
    if (GameObject* sparks = PlayEffect(1, p)) sparks->transform().RotateZ(Random::Shared().Range(0.0f, 360.0f));
    for (const Ref<GameObject>& connector : connectors)
        if (GameObject* piece = connector.Get()) piece->SetActive(false);
    // Hidden, not destroyed: switching the object off takes its collider out of every query.
    gameObject().SetActive(false);
    PlayKeySound(p, 0.77f);
    PlaySound(8, p, 1.0003f);
    PlaySound(9, p, 1.1949f);
    PlaySound(10, p, 0.42f);
}

void Tile::Pulse() { PlayEffect(3, transform().Position()); }

} // namespace zuno
