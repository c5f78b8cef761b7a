// Word detection of the play driver: after a placement, every row and column through its
// letter tiles is read and the longest dictionary word of three or more letters in each line
// is taken, at most one word per line.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "play/Hand.h"
#include "play/Tile.h"
#include "play/WordDictionary.h"

namespace zuno {

namespace {

// Rows and columns are told apart by their lattice coordinate, so the float noise of tweens
// and turned offsets can never split one line in two.
float RowOf(Vector3 p) { return Mathf::RoundHalfEven(p.y); }
float ColumnOf(Vector3 p) { return std::floor(p.x) + 0.5f; }
Vector3 LatticePoint(Vector3 p) { return {ColumnOf(p), RowOf(p), 0}; }

bool Contains(const std::vector<float>& list, float value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void Hand::ClearCheckMemory() {
    columnsChecked.clear();
    rowsChecked.clear();
}

// Scans the row, then the column through `tile`, unless this placement scanned them already.
// A line too short to hold a word ends inside CheckAxis, so `checks` may dip below its old
// value for a moment; it is back when Check returns.
void Hand::Check(Tile* tile) {
    if (!tile) return;
    const Vector3 p = tile->transform().Position();
    const float row = RowOf(p);
    if (!Contains(columnsChecked, row)) {
        CheckAxis(tile, {-1, 0, 0}, {1, 0, 0});
        columnsChecked.push_back(row);
        ++checks;
    }
    const float column = ColumnOf(p);
    if (!Contains(rowsChecked, column)) {
        CheckAxis(tile, {0, 1, 0}, {0, -1, 0});
        rowsChecked.push_back(column);
        ++checks;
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
    Vector2 q = LatticePoint(tile->transform().Position()).xy();
    for (int step = 0; step < 100; ++step) {
        q = q + direction.xy();
        Collider2D* hit = Physics2D::OverlapCircle(q, 0.1f, blockMask);
        if (!hit) break;
        Tile* next = hit->GetComponent<Tile>();
        if (!next) break;
        list.emplace_back(next);
    }
    return list;
}

// One line scan: substrings from the longest down to three letters, one length every two
// frames, the leftmost (topmost) start first. Counts itself in `checks` while it runs.
Routine Hand::CheckTrack(std::vector<Ref<Tile>> tiles) {
    std::string text;
    for (const Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get()) text += tile->GetLetter();
    if (text.size() < 3) {
        --checks;
        co_return;
    }

    std::size_t len = text.size();
    std::size_t start = 0;
    bool found = false;
    while (!found) {
        co_await NextFrame();
        WordDictionary* dictionary = dict.Get();
        for (start = 0; dictionary && start + len <= text.size(); ++start)
            if (dictionary->IsWord(std::string_view(text).substr(start, len))) {
                found = true;
                break;
            }
        if (found) break;
        co_await NextFrame();
        --len;
        if (len <= 2) {
            --checks;
            co_return;
        }
    }

    co_await NextFrame();
    words.push_back(text.substr(start, len));
    // The word's tiles are taken by the same indices as its letters: one letter per tile.
    for (std::size_t i = start; i < start + len && i < tiles.size(); ++i) marked.push_back(tiles[i]);
    co_await NextFrame();
    --checks;
}

} // namespace zuno
