#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace zuno {

// The engine's state by type: one T per registry, made on first use and freed with the
// registry, in reverse order of making. Everything the engine's modules keep between calls
// (the live cameras, colliders and audio sources, the cursor, the sound device in use, ...)
// lives in the current engine's registry, so a new engine starts clean and two engines never
// share an object. Reach it through Engine::Current()->registry().Get<T>().
class Registry {
public:
    Registry() = default;
    ~Registry() { Clear(); }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    template <class T>
    T& Get() {
        const std::size_t index = SlotOf<T>();
        if (index >= slots.size()) slots.resize(index + 1);
        if (!slots[index]) {
            slots[index] = std::make_unique<Holder<T>>();
            made.push_back(index);
        }
        return static_cast<Holder<T>&>(*slots[index]).value;
    }

    // Frees every entry, the last made first.
    void Clear();

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder final : Slot {
        T value{};
    };

    // Each type gets a small index the first time it is asked for, the same in every registry.
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t index = NextSlot();
        return index;
    }
    static std::size_t NextSlot();

    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::size_t> made;
};

} // namespace zuno
