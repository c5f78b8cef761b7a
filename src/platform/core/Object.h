#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zuno {

// Base of everything a handle can point at: game objects, transforms and components.
// Each object owns a slot in one process-wide table; destroying the object bumps the
// slot's generation, so every handle to it reads as empty at once, even before the
// memory is freed at the end of the frame (the idea of generational ids).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const;

    std::uint32_t SlotIndex() const { return slot; }
    std::uint32_t Generation() const { return generation; }

protected:
    // Makes every handle to this object read as empty.
    void MarkDestroyed();

private:
    std::uint32_t slot;
    std::uint32_t generation;
};

namespace detail {
Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation);
}

// A handle: opaque, cheap to copy, empty when null or when its target was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Explicit: reading a raw pointer's liveness touches its memory, so a stale pointer must not
    // slip into a handle unseen.
    explicit Ref(T* target) {
        if (target && target->IsAlive()) {
            slot = target->SlotIndex();
            generation = target->Generation();
        }
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(detail::ResolveSlot(slot, generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return slot == other.slot && generation == other.generation; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { slot = generation = 0; }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

} // namespace zuno
