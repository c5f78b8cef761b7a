#include "play/Tile.h"

#include "audio/PlaySound.h"
#include "platform/core/Random.h"
#include "play/Utf8.h"
#include "presentation/Pulsater.h"

namespace zuno {

void Tile::SetLetter(const std::string& l) {
    letter = l;
    if (TextRenderer* text = letterText.Get()) text->text = Utf8::ToUpper(l);
}

void Tile::Boom(Color color) {
    const Vector3 p = transform().Position();
    PlaySound(KeySounds, p, 0.44f);
    PlaySound(Sound::Ting, p, 0.24f);
    if (TextRenderer* text = letterText.Get()) text->color = color;
    PlayEffect(Effect::Mark, p);
    Invoke("DoBoom", boomDelay, [this] { DoBoom(); });
    if (Pulsater* pulse = letterPulsater.Get()) pulse->Pulsate();
}

void Tile::DoBoom() {
    const Vector3 p = transform().Position();
    PlayEffect(Effect::Explosion, p);
    // The shards' turn is a look only, so it draws from the cosmetic stream.
    if (GameObject* shards = PlayEffect(Effect::Shards, p))
        shards->transform().RotateZ(Random::Cosmetic().Range(0.0f, 360.0f));
    for (const Ref<GameObject>& connector : connectors)
        if (GameObject* piece = connector.Get()) piece->SetActive(false);
    // Hidden, not destroyed: switching the object off takes its collider out of every query.
    gameObject().SetActive(false);
    PlaySound(KeySounds, p, 0.77f);
    PlaySound(Sound::Burst, p, 1.0003f);
    PlaySound(Sound::WhooshLow, p, 1.1949f);
    PlaySound(Sound::Ting, p, 0.42f);
}

void Tile::Pulse() { PlayEffect(Effect::Pulse, transform().Position()); }

} // namespace zuno
