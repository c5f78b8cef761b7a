#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zuno {

namespace {
struct Slot {
    Object* target = nullptr;
    std::uint32_t generation = 1;
};

// The handle table is the one thing the engines share: a handle kept from a dead engine must read
// empty instead of landing on an object of the next. Slot 0 stays unused so that a zero handle is
// always empty.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
} // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    } else {
        slot = free.back();
        free.pop_back();
    }
    slots[slot].target = this;
    generation = slots[slot].generation;
}

Object::~Object() {
    auto& s = Slots()[slot];
    if (s.generation == generation) ++s.generation;
    s.target = nullptr;
    FreeSlots().push_back(slot);
}

void Object::MarkDestroyed() {
    alive = false;
    auto& s = Slots()[slot];
    if (s.generation == generation) ++s.generation;
}

Object* detail::ResolveSlot(std::uint32_t slot, std::uint32_t generation) {
    if (generation == 0) return nullptr;
    const auto& s = Slots()[slot];
    return s.generation == generation ? s.target : nullptr;
}

void detail::EmptyHandleUsed(bool wasSet, const char* typeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                    std::free);
    std::fprintf(stderr, "zuno: %s handle to %s used\n", wasSet ? "a stale" : "an empty",
                 status == 0 && readable ? readable.get() : typeName);
    std::abort();
}

} // namespace zuno
