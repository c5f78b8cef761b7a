#include "play/SnapPreview.h"

#include "play/Board.h"
#include "play/Hand.h"
#include "play/TileBlock.h"

namespace zuno {

void SnapPreview::Start() {
    RequireFields({{"hand", hand}});
    HideFrom(0);
}

void SnapPreview::Update() {
    const Hand* driver = hand.Get();
    const TileBlock* block = driver ? driver->Current() : nullptr;
    if (!block || !block->IsHeld()) {
        HideFrom(0);
        return;
    }
    const std::vector<TileBlock::Landing> landings = block->Landings();
    std::vector<PointState> states;
    for (const TileBlock::Landing& landing : landings) states.push_back(landing.state);
    const DropVerdict verdict = Board::JudgeDrop(states);
    std::size_t used = 0;
    if (verdict != DropVerdict::OffBoard)
        for (const TileBlock::Landing& landing : landings) {
            if (landing.state == PointState::OffBoard || used >= glows.size()) continue;
            if (SpriteRenderer* glow = glows[used].Get()) {
                glow->transform().SetPosition({landing.point.x, landing.point.y, glow->transform().Position().z});
                glow->color = verdict == DropVerdict::Lands ? fits : clashes;
                glow->enabled = true;
            }
            if (used < crosses.size())
                if (SpriteRenderer* mark = crosses[used].Get()) {
                    mark->transform().SetPosition({landing.point.x, landing.point.y, mark->transform().Position().z});
                    mark->color = cross;
                    mark->enabled = landing.state == PointState::Taken;
                }
            ++used;
        }
    HideFrom(used);
    shown = static_cast<int>(used);
}

void SnapPreview::HideFrom(std::size_t first) {
    for (std::size_t i = first; i < glows.size(); ++i)
        if (SpriteRenderer* glow = glows[i].Get()) glow->enabled = false;
    for (std::size_t i = first; i < crosses.size(); ++i)
        if (SpriteRenderer* mark = crosses[i].Get()) mark->enabled = false;
    if (first == 0) shown = 0;
}

} // namespace zuno
