#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderers.h"

namespace zuno {

class Pulsater;

// One square of a block: shows a letter, carries the outline the block colours while dragged,
// and plays its own two-stage explosion when it is part of a word. Its collider sits on the
// same object, so the physics queries of the play code find the tile by it.
class Tile : public Component {
public:
    // A picture-only tile: no letter, never scanned, ignored by placement tests and the end check.
    bool isDecoration = false;
    // Pieces joining this tile to its neighbours; switched off when the tile explodes.
    std::vector<Ref<GameObject>> connectors;
    // The outline sprite; its colour is the block's outline colour.
    Ref<SpriteRenderer> focus;
    // Shows the letter in upper case.
    Ref<TextRenderer> letterText;
    // Seconds between the start of the explosion and the tile's disappearance.
    static constexpr float boomDelay = 2.5f;
    Ref<Pulsater> letterPulsater;
    // The letter as dealt (lower case); empty until SetLetter.
    std::string letter;

    void SetLetter(const std::string& l);
    const std::string& GetLetter() const { return letter; }

    // Lights the letter up in `color` and explodes the tile boomDelay seconds later.
    void Boom(Color color);
    // The little flash of a tile that has just been placed.
    void Pulse();

private:
    void DoBoom();
};

} // namespace zuno
