#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"
#include "platform/render/Renderers.h"

namespace zuno {

// Shows a country flag beside each leaderboard row: every row slot has an image of the whole
// flag atlas seen through a one-cell UV window, which is moved onto the country's cell.
class FlagManager : public Component, public SingleInstance<FlagManager> {
public:
    // One image per row slot, index 0 beside the first row.
    std::vector<Ref<RawImage>> flags;

    // The first live flag component becomes the instance; a later copy removes its object.
    void Awake() override;

    void HideAllFlags();
    // Shows the flag of `country` in slot `pos`; an unlisted code or a missing slot shows nothing.
    void SetPositionFlag(int pos, const std::string& country);
    // The (column, row) cell of `country`, or (-1, 0) when the code is not listed.
    static Vector2 GetFlagCoordinates(const std::string& country);
};

} // namespace zuno
