#include "play/Board.h"

#include <algorithm>
#include <cmath>

#include "play/Utf8.h"

namespace zuno {

void BoardGrid::Place(Cell c, char letter) {
    if (!Inside(c)) return;
    letters[Index(c)] = letter;
    blocked[Index(c)] = false;
}

void BoardGrid::Block(Cell c) {
    if (!Inside(c)) return;
    letters[Index(c)].reset();
    blocked[Index(c)] = true;
}

void BoardGrid::Clear(Cell c) {
    if (!Inside(c)) return;
    letters[Index(c)].reset();
    blocked[Index(c)] = false;
}

namespace Board {

namespace {

int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

Vector3 NearestLatticePoint(Vector3 p) {
    return {std::floor(p.x) + 0.5f, Mathf::RoundHalfEven(p.y), Mathf::RoundHalfEven(p.z)};
}

Vector3 CellCentre(Vector3 gridFirst, Cell cell) {
    return gridFirst + Vector3{static_cast<float>(cell.column), static_cast<float>(-cell.row), 0};
}

Cell CellAt(Vector3 gridFirst, Vector3 p) { return {RoundToInt(p.x - gridFirst.x), RoundToInt(gridFirst.y - p.y)}; }

Cell OffsetCell(Vector3 offset) { return {RoundToInt(offset.x), -RoundToInt(offset.y)}; }

DropVerdict JudgeDrop(std::span<const PointState> snapped) {
    const auto count = [snapped](PointState state) { return std::count(snapped.begin(), snapped.end(), state); };
    if (count(PointState::Free) == static_cast<std::ptrdiff_t>(snapped.size())) return DropVerdict::Lands;
    if (count(PointState::OffBoard) == static_cast<std::ptrdiff_t>(snapped.size())) return DropVerdict::OffBoard;
    return DropVerdict::Refused;
}

std::optional<std::size_t> WordOfLength(std::string_view text, std::size_t length, const WordTest& isWord) {
    if (!CanHoldWord(length)) return std::nullopt;
    const std::vector<std::size_t> starts = Utf8::CharacterStarts(text);
    const std::size_t characters = starts.size() - 1;
    for (std::size_t start = 0; start + length <= characters; ++start)
        if (isWord(text.substr(starts[start], starts[start + length] - starts[start]))) return start;
    return std::nullopt;
}

std::optional<WordSpan> LongestWord(std::string_view text, const WordTest& isWord) {
    for (std::size_t length = Utf8::CharacterCount(text); CanHoldWord(length); --length)
        if (const auto start = WordOfLength(text, length, isWord)) return WordSpan{*start, length};
    return std::nullopt;
}

bool Fits(const std::function<bool(Cell)>& isFree, std::span<const Cell> offsets, Cell origin) {
    return std::all_of(offsets.begin(), offsets.end(), [&](Cell offset) { return isFree(origin + offset); });
}

bool Fits(const BoardGrid& grid, std::span<const Cell> offsets, Cell origin) {
    return Fits([&grid](Cell c) { return grid.IsFree(c); }, offsets, origin);
}

std::vector<Cell> LineThrough(const BoardGrid& grid, Cell cell, Axis axis) {
    std::vector<Cell> line;
    if (!grid.HasLetter(cell)) return line;
    const Cell step = axis == Axis::Row ? Cell{1, 0} : Cell{0, 1};
    const Cell back{-step.column, -step.row};
    Cell first = cell;
    while (grid.HasLetter(first + back)) first = first + back;
    for (Cell c = first; grid.HasLetter(c); c = c + step) line.push_back(c);
    return line;
}

std::string LettersOf(const BoardGrid& grid, std::span<const Cell> cells) {
    std::string text;
    for (const Cell c : cells)
        if (const auto letter = grid.LetterAt(c)) text.push_back(*letter);
    return text;
}

} // namespace Board
} // namespace zuno
