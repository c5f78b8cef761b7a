#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace zuno {

// A component that keeps inactive copies of one template of T for reuse. Copies are cloned only
// when the queue is empty, handed out first in, first out, and never destroyed by the pool, so
// the queue grows to the most copies ever in use at once. The deriving class decides when a
// copy comes back.
template <class T>
class ObjectPool : public Component {
public:
    // The object template copies are cloned from; set with the scene.
    void SetTemplate(Prefab<T> prefab) { objectTemplate = std::move(prefab); }

    // The front copy of the queue (one is cloned when it is empty), switched on or off as asked.
    T* Get(bool activate) {
        T* copy = nullptr;
        while (!copy) {
            if (pool.Empty()) AddObjects(1);
            if (pool.Empty()) return nullptr; // no template to clone
            copy = pool.PopFront().Get();     // a copy destroyed with its scene is skipped
        }
        copy->gameObject().SetActive(activate);
        return copy;
    }

    // Switches `obj` off and queues it at the back; it keeps its parent and position.
    void ReturnToPool(T* obj) {
        if (!obj) return;
        obj->gameObject().SetActive(false);
        pool.PushBack(Ref<T>(obj));
    }

    std::size_t QueuedCount() const { return pool.Size(); }

protected:
    // Clones `count` copies onto the back of the queue in the template's own active state.
    void AddObjects(int count) {
        if (!objectTemplate) return;
        for (int i = 0; i < count; ++i)
            if (T* copy = Instantiate(objectTemplate, Vector3{})) pool.PushBack(Ref<T>(copy));
    }

    Prefab<T> objectTemplate;

private:
    // A ring buffer, so a warm pool hands copies out and takes them back without allocating.
    class Queue {
    public:
        bool Empty() const { return count == 0; }
        std::size_t Size() const { return count; }
        void PushBack(Ref<T> item) {
            if (count == slots.size()) Grow();
            slots[(head + count) % slots.size()] = item;
            ++count;
        }
        Ref<T> PopFront() {
            Ref<T> item = slots[head];
            head = (head + 1) % slots.size();
            --count;
            return item;
        }

    private:
        void Grow() {
            std::vector<Ref<T>> bigger(slots.empty() ? 8 : slots.size() * 2);
            for (std::size_t i = 0; i < count; ++i) bigger[i] = slots[(head + i) % slots.size()];
            slots = std::move(bigger);
            head = 0;
        }
        std::vector<Ref<T>> slots;
        std::size_t head = 0;
        std::size_t count = 0;
    };

    Queue pool;
};

} // namespace zuno
