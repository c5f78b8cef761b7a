#pragma once
#include <algorithm>
#include <vector>

namespace zuno {

// The live components of one kind, in creation order, for the audio frame step to find.
template <class T>
class LiveList {
public:
    static void Add(T* c) { All().push_back(c); }
    static void Remove(T* c) { std::erase(All(), c); }
    static std::vector<T*>& All() {
        static std::vector<T*> all;
        return all;
    }
    // The first one that is alive, active and enabled, or nullptr.
    static T* FirstActive() {
        for (T* c : All())
            if (c->IsAlive() && c->IsActiveAndEnabled()) return c;
        return nullptr;
    }
};

} // namespace zuno
