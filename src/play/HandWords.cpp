// Word detection of the play driver: after a placement, every row and column through its
// letter tiles is read and the longest dictionary word of three or more letters in each line
// is taken, at most one word per line.
#include <algorithm>
#include <optional>
#include <string_view>

#include "play/Board.h"
#include "play/Hand.h"
#include "play/Tile.h"
#include "play/Utf8.h"
#include "play/WordDictionary.h"

namespace zuno {

namespace {

bool Contains(const std::vector<float>& list, float value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void Hand::ClearCheckMemory() {
    columnsChecked.clear();
    rowsChecked.clear();
}

// Scans the row, then the column through `tile`, unless this placement scanned them already.
// Rows and columns are told apart by their lattice point, so the float noise of tweens and
// turned offsets can never split one line in two. Each scan is counted before it starts: a
// line too short to hold a word ends inside CheckAxis, and `checks` must never count it below
// the scans still running.
void Hand::Check(Tile* tile) {
    if (!tile) return;
    const Vector3 p = Board::NearestLatticePoint(tile->transform().Position());
    if (!Contains(columnsChecked, p.y)) {
        columnsChecked.push_back(p.y);
        ++checks;
        CheckAxis(tile, {-1, 0, 0}, {1, 0, 0});
    }
    if (!Contains(rowsChecked, p.x)) {
        rowsChecked.push_back(p.x);
        ++checks;
        CheckAxis(tile, {0, 1, 0}, {0, -1, 0});
    }
}

// The line through `tile`: left to right for a row, top to bottom for a column.
void Hand::CheckAxis(Tile* tile, Vector3 back, Vector3 forward) {
    std::vector<Ref<Tile>> line = CheckDirection(tile, back);
    std::reverse(line.begin(), line.end());
    line.emplace_back(tile);
    const std::vector<Ref<Tile>> after = CheckDirection(tile, forward);
    line.insert(line.end(), after.begin(), after.end());
    StartRoutine(CheckTrack(std::move(line)));
}

// The placed tiles that follow `tile` in one direction, nearest first, up to the first gap.
std::vector<Ref<Tile>> Hand::CheckDirection(Tile* tile, Vector3 direction) const {
    std::vector<Ref<Tile>> list;
    Vector2 q = Board::NearestLatticePoint(tile->transform().Position()).xy();
    for (int step = 0; step < 100; ++step) {
        q = q + direction.xy();
        Collider2D* hit = Physics2D::OverlapCircle(q, Board::LatticeRadius, blockMask);
        if (!hit) break;
        Tile* next = hit->GetComponent<Tile>();
        if (!next) break;
        list.emplace_back(next);
    }
    return list;
}

// One line scan: substrings, counted in characters as tiles are, from the longest down to the shortest word length, one
// length every two frames, the leftmost (topmost) start first. Counts itself in `checks` while it runs.
Routine Hand::CheckTrack(std::vector<Ref<Tile>> tiles) {
    std::string text;
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get()) text += tile->GetLetter();
    if (!Board::CanHoldWord(Utf8::CharacterCount(text))) {
        --checks;
        co_return;
    }

    std::size_t len = Utf8::CharacterCount(text);
    std::optional<std::size_t> start;
    while (!start) {
        co_await NextFrame();
        const WordDictionary& dictionary = *dict;
        start = Board::WordOfLength(text, len, [&dictionary](std::string_view w) { return dictionary.IsWord(w); });
        if (start) break;
        co_await NextFrame();
        --len;
        if (!Board::CanHoldWord(len)) {
            --checks;
            co_return;
        }
    }

    co_await NextFrame();
    words.emplace_back(Utf8::Characters(text, *start, len));
    // The word's tiles are taken by the same indices as its letters: one letter per tile.
    for (std::size_t i = *start; i < *start + len && i < tiles.size(); ++i) marked.push_back(tiles[i]);
    co_await NextFrame();
    --checks;
}

} // namespace zuno
