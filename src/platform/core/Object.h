#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace zuno {

// Base of everything a handle can point at: game objects, transforms and components.
// Each object owns a slot in one process-wide table; destroying the object bumps the
// slot's generation, so every handle to it reads as empty at once, even before the
// memory is freed at the end of the frame (the idea of generational ids).
// The table is the one piece of state outside the engine, on purpose: generations keep
// counting across engines, so a static handle kept from an engine that is gone reads as
// empty instead of landing on an object of the next one.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const { return alive; }

    std::uint32_t SlotIndex() const { return slot; }
    std::uint32_t Generation() const { return generation; }

protected:
    // Makes every handle to this object read as empty.
    void MarkDestroyed();

private:
    std::uint32_t slot;
    std::uint32_t generation;
    bool alive = true; // the slot's generation still matches; kept here so queries read it cheaply
};

namespace detail {
Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation);
// Reports a handle used through -> or * while it reads empty, then aborts.
[[noreturn]] void EmptyHandleUsed(bool wasSet, const char* typeName);
} // namespace detail

// Debug and sanitizer builds stop at the first use of an empty handle through -> or *, naming
// the type, instead of crashing later on a null pointer or running on with a freed object.
#if !defined(NDEBUG) || defined(ZUNO_SANITIZE)
inline constexpr bool CheckHandles = true;
#else
inline constexpr bool CheckHandles = false;
#endif

// A handle: opaque, cheap to copy, empty when null or when its target was destroyed.
// Test it (`if (ref)`, Get()) where empty is a normal case; -> and * assert a live target.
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
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return slot == other.slot && generation == other.generation; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { slot = generation = 0; }

private:
    T* Checked() const {
        T* target = Get();
        if constexpr (CheckHandles)
            if (!target) detail::EmptyHandleUsed(generation != 0, typeid(T).name());
        return target;
    }

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

} // namespace zuno
