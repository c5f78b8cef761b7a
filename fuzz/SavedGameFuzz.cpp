// The saved game reader: whatever the file holds it refuses with a reason or reads a game, and a
// game it reads writes back to text that reads to the same game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzScratch.h"
#include "play/SavedGame.h"

namespace {

bool Same(const zuno::SavedGame& a, const zuno::SavedGame& b) {
    return a.board == b.board && a.block.shape == b.block.shape && a.block.angle == b.block.angle &&
           a.block.letters == b.block.letters && a.score == b.score && a.best == b.best &&
           a.multiplier == b.multiplier && a.moves == b.moves && a.formed == b.formed && a.letterPool == b.letterPool &&
           a.rulesStream == b.rulesStream && a.cosmeticStream == b.cosmeticStream && a.seed == b.seed &&
           a.daily == b.daily && a.wordList == b.wordList;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = zuno::fuzz::Text(data, size);
    std::string why;
    // The fingerprint of the seed corpus's list, so that whole games get past the first checks.
    const std::optional<zuno::SavedGame> game = zuno::SavedGame::FromJson(text, "50eed13b71e1d596", &why);
    if (!game) {
        zuno::fuzz::Require(!why.empty(), "a refused file without a reason");
        return 0;
    }
    std::string again;
    const std::optional<zuno::SavedGame> reread = zuno::SavedGame::FromJson(game->ToJson(), game->wordList, &again);
    zuno::fuzz::Require(reread.has_value(), "a game read does not read back after writing");
    // The reader takes only valid UTF-8, so writing replaces nothing and the game comes back whole.
    zuno::fuzz::Require(Same(*game, *reread), "a game changed on the way");
    return 0;
}
