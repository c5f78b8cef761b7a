#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace zuno {

// Behaviour attached to a game object. The engine calls:
//   Awake()     at creation (deferred to the end of an open construction scope),
//   Start()     on the component's first frame, before its first Update,
//   Update()    every frame while the object is active in the hierarchy and the component enabled,
//   OnDestroy() when the component or its object is destroyed.
// Timed routines and delayed calls started on a component stop when it is destroyed.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return owner->transform(); }

    bool enabled = true;
    bool IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner->GetComponentInParent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        return owner->GetComponentInChildren<T>(includeInactive);
    }

    // Starts a timed routine: it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    // Runs `action` once after `seconds` of game time; cancelled by name with CancelInvoke.
    void Invoke(const std::string& name, float seconds, std::function<void()> action);
    // Removes every pending delayed call of that name on this component.
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Runs `action` once after `seconds` of game time, as a timed routine of this component.
    RoutineHandle WaitAndDo(float seconds, std::function<void()> action);

    // One field the scene must set, for RequireFields: a handle, pointer, clip, template or
    // callback is set when it tests true, a list or text when it is not empty.
    struct RequiredField {
        template <class V>
        RequiredField(const char* name, const V& value) : name(name), set(IsSet(value)) {}
        const char* name;
        bool set;

    private:
        template <class V>
        static bool IsSet(const V& value) {
            if constexpr (requires { value.empty(); })
                return !value.empty();
            else
                return static_cast<bool>(value);
        }
    };
    // Checks the fields the scene must set, once, at the top of Start. When some are missing it
    // logs one line naming the component and them ("Hand: field 'score' is not set"), turns the
    // component off so it never runs half-wired, and returns false. After it passed, the fields
    // are used through -> without further guards (a handle that goes stale later asserts).
    //     void Start() override { if (!RequireFields({{"score", score}, {"dict", dict}})) return; ... }
    bool RequireFields(std::initializer_list<RequiredField> fields);
    // The class name without its namespace ("Hand"), for log lines.
    std::string TypeName() const;

private:
    GameObject* owner = nullptr;
    bool awoken = false;
    bool started = false;
    bool destroyed = false;

    friend class GameObject;
    friend class Scene;
};

} // namespace zuno
