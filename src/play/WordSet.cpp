/*
 * Stores words end to end in one buffer and finds them through a hash table with linear probing. A
 * slot leads to a span, and the span to the word's bytes. Find needs a table with a free slot, so
 * Insert grows the table before searching and Contains answers at once when there is none.
 */
#include "play/WordSet.h"

#include <functional>
#include <limits>

namespace zuno {

namespace {
// A power of two with room for `count` words at a load factor of at most one half.
std::size_t SlotsFor(std::size_t count) {
    // Nine words need 18 slots, so 16 doubles to 32. A power of two lets `hash & mask` serve as
    // the modulo.
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    return slots;
}
} // namespace

void WordSet::Clear() {
    text.clear();
    spans.clear();
    slots.clear();
}

void WordSet::Reserve(std::size_t count) {
    spans.reserve(count);
    if (slots.size() < SlotsFor(count)) Rehash(SlotsFor(count));
}

std::size_t WordSet::Hash(std::string_view word) { return std::hash<std::string_view>{}(word); }

std::size_t WordSet::Find(std::string_view word, std::size_t hash) const {
    const std::size_t mask = slots.size() - 1;
    // The low bits choose the slot, so the tag takes the high ones. Widening first keeps the shift
    // defined where size_t has 32 bits.
    const auto tag = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.entry == 0) return at;
        if (slot.tag == tag && (*this)[slot.entry - 1] == word) return at;
    }
}

bool WordSet::Insert(std::string_view word) {
    // Offsets are 32 bits wide; a list that large is refused word by word rather than corrupted.
    if (text.size() + word.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    // Must precede Find, since a rehash would invalidate the slot reference held below.
    if (slots.size() < SlotsFor(spans.size() + 1)) Rehash(SlotsFor(spans.size() + 1));

    const std::size_t hash = Hash(word);
    Slot& slot = slots[Find(word, hash)];
    if (slot.entry != 0) return false;

    spans.push_back({static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(word.size())});
    // May move the buffer, so a view from operator[] should not be kept across an Insert.
    text.append(word);
    slot.entry = static_cast<std::uint32_t>(spans.size());
    slot.tag = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    return true;
}

bool WordSet::Contains(std::string_view word) const {
    if (slots.empty()) return false;
    return slots[Find(word, Hash(word))].entry != 0;
}

void WordSet::Rehash(std::size_t slotCount) {
    slots.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    // The stored words are distinct, so each takes the first free slot without being compared.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::size_t hash = Hash((*this)[i]);
        std::size_t at = hash & mask;
        while (slots[at].entry != 0) at = (at + 1) & mask;
        slots[at] = {static_cast<std::uint32_t>(i + 1),
                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32)};
    }
}

} // namespace zuno
