#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace zuno {

// A service that the game runs once: the first copy to wake becomes `Instance`, and a copy that
// arrives later (a reloaded scene brings one) removes itself while the first one lives on.
// Callers skip their request when the handle is empty:
//     if (Tweener* t = Tweener::Instance.Get()) t->ScaleTo(...);
template <class T>
class SingleInstance {
public:
    static inline Ref<T> Instance;

protected:
    // What a second copy takes away: its whole object, or only itself where the object must stay.
    enum class Removes {
        Object,
        Component
    };

    // Called from the service's Awake; false when `self` was a second copy and is now destroyed.
    static bool ClaimInstance(T* self, Removes what = Removes::Object) {
        T* live = Instance.Get();
        if (live && live != self) {
            if (what == Removes::Object)
                Destroy(&self->gameObject());
            else
                Destroy(self);
            return false;
        }
        Instance = Ref(self);
        return true;
    }
};

} // namespace zuno
