#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "play/Board.h"
#include "play/Tile.h"

namespace zuno {

class Hand;
class WordDefiner;
class WordDictionary;

// One playable piece: tiles shaped like a tetromino. It turns itself at spawn while keeping its
// letters upright, follows the pointer while dragged with an outline that tells whether it may
// be dropped, and on release either snaps onto the board or slides back into the hand.
// Whether it may be dropped is judged on the cells its tiles would snap to, asked of 2D physics;
// a block that lands tells the play driver, whose board then holds its letters.
class TileBlock : public Component {
public:
    // The block's tiles, children of the block, in template order (the order letters are
    // dealt and lines scanned).
    std::vector<Ref<Tile>> tiles;
    // The board layer.
    LayerMask gridMask = 0;
    // The placed-tile layer; never the hand layer, or a held block would block itself.
    LayerMask hitMask = 0;
    // Its order is the template's while in play and 0 once placed.
    Ref<SortingGroup> sortingGroup;
    // The turns a new block may get, in degrees (multiples of 90).
    std::vector<float> angles;
    // Where the block rests relative to the hand position; turned with the block in Setup.
    Vector3 handOffset{0, 0, 0};
    // The definition panel, put away when the block lands; given by the hand that deals it,
    // and empty in a scene without the panel.
    Ref<WordDefiner> definer;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Setup(Hand* hand, WordDictionary* dict, Vector3 handPos);
    // The same with the angle and letters of a block dealt before (a game played on): it draws
    // nothing. Letters beyond those given are left blank.
    void Setup(Hand* hand, Vector3 handPos, float angle, const std::vector<std::string>& letters);
    // The turn Setup gave the block, in degrees.
    float Angle() const { return turned; }
    void Grab();
    void Drop();
    void HoverIn();
    void HoverOut();

    // True while the player drags the block.
    bool IsHeld() const { return holding; }
    // Where a rejected drop sends the block back to: the hand position plus the turned offset.
    Vector3 HomePosition() const { return prevPos; }
    // The hand moved by `delta` (the screen changed shape): the block's home moves with it, and
    // so does the block while it rests there.
    void MoveHome(Vector3 delta);
    // What a grab adds to the pointer's world point: the lowest tile stays one unit above it.
    Vector3 GrabOffset() const;
    // What a release at the block's present position would do.
    DropVerdict Verdict() const;
    // Where each letter tile would land if the block were released now, and what is there.
    struct Landing {
        Vector3 point;
        PointState state = PointState::OffBoard;
    };
    std::vector<Landing> Landings() const;
    // The letter tiles' whole-cell offsets from the block origin, in tile order.
    std::vector<Cell> LetterOffsets() const;

private:
    std::vector<PointState> SnappedStates() const;
    void SetOutlineColor(Color color);
    bool CheckValidity(bool color);
    bool CheckBlocking(bool color);
    void AfterMouseUp();

    void Turn(Hand* hand, Vector3 handPos, float angle);

    bool holding = false;
    float turned = 0;
    Vector3 prevPos{0, 0, 0};
    // Added to the pointer's world point while dragging.
    Vector3 offset{0, 0, 0};
    Ref<Hand> theHand;
    Ref<Camera> cam;
};

} // namespace zuno
