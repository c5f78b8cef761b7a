#include "play/TileBlock.h"

#include <algorithm>

#include "audio/PlaySound.h"
#include "online/WordDefiner.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "play/Hand.h"
#include "play/LatticeProbe.h"
#include "play/WordDictionary.h"
#include "presentation/Appearer.h"
#include "presentation/Tweener.h"

namespace zuno {

namespace {

// A refused drop is felt as a short buzz, shorter than a word's.
constexpr int RefusedBuzzMs = 25;

void MoveTo(Transform& t, Vector3 target, float duration) {
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->MoveTo(&t, target, duration, 0, TweenEasings::BounceEaseOut);
}

} // namespace

void TileBlock::Awake() {
    cam = Ref(Camera::Main());
    prevPos = transform().Position();
}

// The tiles stay guarded where they are used: a tile that exploded may be gone.
void TileBlock::Start() { RequireFields({{"tiles", tiles}, {"sortingGroup", sortingGroup}}); }

// The drag step: the block follows the pointer and its outline says whether it may be dropped.
void TileBlock::Update() {
    if (!holding) return;
    Camera* camera = cam.Get();
    if (!camera) return;
    const Vector2 pointer = Input::PointerPosition();
    const Vector3 p = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10});
    transform().SetPosition(p + offset);
    SetOutlineColor(Color::Clear());
    CheckValidity(true);
    CheckBlocking(true);
}

void TileBlock::Setup(Hand* hand, WordDictionary* dict, Vector3 handPos) {
    const float angle =
        angles.empty() ? 0.0f
                       : angles[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(angles.size())))];
    Turn(hand, handPos, angle);
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get(); tile && !tile->isDecoration && dict) tile->SetLetter(dict->GetRandomLetter(true));
}

void TileBlock::Setup(Hand* hand, Vector3 handPos, float angle, const std::vector<std::string>& letters) {
    Turn(hand, handPos, angle);
    std::size_t next = 0;
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get(); tile && !tile->isDecoration && next < letters.size())
            tile->SetLetter(letters[next++]);
}

void TileBlock::Turn(Hand* hand, Vector3 handPos, float angle) {
    theHand = Ref(hand);
    turned = angle;
    handOffset = Quaternion::AngleZ(angle) * handOffset;
    transform().Translate(handOffset);
    transform().RotateZ(angle);
    prevPos = handPos + handOffset;
    // Turned back against the block so that their letters read upright.
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get()) tile->transform().RotateZ(-angle);
}

void TileBlock::Grab() {
    PlaySound(KeySounds, transform().Position(), 1);
    holding = true;
    SetOutlineColor(Color::Clear());
    offset = GrabOffset();
}

// The lowest tile (decorations included) stays one unit above the pointer, so a finger does
// not hide the block.
Vector3 TileBlock::GrabOffset() const {
    const float blockY = transform().Position().y;
    float low = 0;
    for (const Ref<Tile>& ref : tiles)
        if (const Tile* tile = ref.Get()) low = std::min(low, tile->transform().Position().y - blockY);
    return {0, 1 - low, 0};
}

void TileBlock::MoveHome(Vector3 delta) {
    const bool resting = !holding && (transform().Position() - prevPos).Length() < 1e-3f;
    prevPos = prevPos + delta;
    if (resting) transform().SetPosition(prevPos);
}

std::vector<Cell> TileBlock::LetterOffsets() const {
    std::vector<Cell> offsets;
    const Vector3 origin = transform().Position();
    for (const Ref<Tile>& ref : tiles)
        if (const Tile* tile = ref.Get(); tile && !tile->isDecoration)
            offsets.push_back(Board::OffsetCell(tile->transform().Position() - origin));
    return offsets;
}

// Either way the outline goes: a placed block is no longer the player's to pick, and a block sent
// back lies away from the pointer (the picker lights it again if the pointer is over it).
void TileBlock::Drop() {
    holding = false;
    SetOutlineColor(Color::Clear());
    if (!CheckValidity(false) || CheckBlocking(false)) {
        // A drop onto taken cells is refused; one beside the board only goes back to the hand.
        if (CheckBlocking(false)) Device::Vibrate(RefusedBuzzMs);
        MoveTo(transform(), prevPos, 0.15f);
        WaitAndDo(0.15f, [this] { PlaySound(KeySounds, transform().Position(), 1); });
        return;
    }

    PlaySound(KeySounds, transform().Position(), 1.5f);
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get()) tile->gameObject().layer = PlayLayers::Placed;
    // The hand stops this block's end check: from now on the board holds the block itself.
    if (Hand* hand = theHand.Get()) hand->OnBlockPlaced(this);

    // The origin lands on the nearest cell centre, and with it every tile.
    MoveTo(transform(), Board::NearestLatticePoint(transform().Position()), 0.12f);
    Invoke("AfterMouseUp", 0.12f, [this] { AfterMouseUp(); });
}

// While the block is held, the drag step's colour is the one that counts.
void TileBlock::HoverIn() {
    if (!holding) SetOutlineColor(Color::White());
}

void TileBlock::HoverOut() { SetOutlineColor(Color::Clear()); }

void TileBlock::SetOutlineColor(Color color) {
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get())
            if (SpriteRenderer* focus = tile->focus.Get()) focus->color = color;
}

// Where each letter tile would land if the block were released now: the block origin snaps to
// its nearest lattice point and the tiles keep their whole-unit offsets from it. The drop and the
// outline are both judged on these points, so the colour promises what a release does, and an
// aim within half a cell of a free place always lands.
std::vector<TileBlock::Landing> TileBlock::Landings() const {
    std::vector<Landing> landings;
    const Vector3 origin = transform().Position();
    const Vector3 target = Board::NearestLatticePoint(origin);
    for (const Ref<Tile>& ref : tiles) {
        const Tile* tile = ref.Get();
        if (!tile || tile->isDecoration) continue;
        const Vector3 landing = target + (tile->transform().Position() - origin);
        landings.push_back({landing, ProbeLatticePoint(landing.xy(), gridMask, hitMask)});
    }
    return landings;
}

std::vector<PointState> TileBlock::SnappedStates() const {
    std::vector<PointState> states;
    for (const Landing& landing : Landings()) states.push_back(landing.state);
    return states;
}

DropVerdict TileBlock::Verdict() const { return Board::JudgeDrop(SnappedStates()); }

// Every letter tile would land on a free board cell.
bool TileBlock::CheckValidity(bool color) {
    const bool ok = Verdict() == DropVerdict::Lands;
    if (ok && color)
        if (Hand* hand = theHand.Get()) SetOutlineColor(hand->green);
    return ok;
}

// Some letter tile would land on the board, but not every one on a free cell: a placed tile is
// in the way, or the block would lie partly off the board.
bool TileBlock::CheckBlocking(bool color) {
    const bool result = Verdict() == DropVerdict::Refused;
    if (result && color)
        if (Hand* hand = theHand.Get()) SetOutlineColor(hand->red);
    return result;
}

void TileBlock::AfterMouseUp() {
    sortingGroup->sortingOrder = 0;
    Hand* hand = theHand.Get();
    if (!hand) return;
    if (WordDefiner* panel = definer.Get()) panel->HidePanel();
    hand->ClearCheckMemory();
    for (const Ref<Tile>& ref : tiles) {
        Tile* tile = ref.Get();
        if (!tile || tile->isDecoration) continue;
        tile->Pulse();
        hand->Check(tile);
    }
    hand->StartWait();
}

} // namespace zuno
