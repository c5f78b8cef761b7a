#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Coroutine.h"

namespace zuno {

class Component;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind {
        Frame,
        GameSeconds,
        RealSeconds,
        Until
    };
    Kind kind = Kind::Frame;
    float seconds = 0;
    std::function<bool()> condition;
};

// A timed routine: a C++20 coroutine that the engine resumes once per frame or after
// a number of game (scaled) or real seconds. Write it as a member returning Routine:
//     Routine Hand::WaitForAll() { while (checks > 0) co_await NextFrame(); ... }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits until the next frame's routine step.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, {}}}; }
// Waits `seconds` of game time (stands still while the time scale is 0). Always at least one frame.
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
// Waits `seconds` of real time, whatever the time scale. Always at least one frame.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
// Waits until `condition` holds, tested once per frame from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

// Identifies one running routine or delayed call; zero means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the timed routines and delayed calls of all components, in the order they were started.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    RoutineHandle Call(Component* owner, std::string name, float seconds, std::function<void()> action);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void CancelCalls(const Component* owner, const std::string& name);
    bool IsCalling(const Component* owner, const std::string& name) const;
    bool IsRunning(RoutineHandle handle) const;

    std::size_t Count() const;

private:
    friend class Engine; // the frame steps below are the engine's alone

    // Resumes everything that is due in this frame. `gameTime` and `realTime` are the clocks of
    // the frame; `frame` its number. Entries started during this step wait for a later frame.
    void Step(double gameTime, double realTime, std::uint64_t frame);

    // The clocks at the last Step (or at Sync), used to date the waits started in between.
    void Sync(double gameTime, double realTime, std::uint64_t frame) {
        nowGame = gameTime;
        nowReal = realTime;
        nowFrame = frame;
    }

    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Routine::Handle routine;
        std::function<void()> action;
        std::string name;
        RoutineWait::Kind kind = RoutineWait::Kind::Frame;
        double due = 0;
        std::function<bool()> condition;
        std::uint64_t issuedFrame = 0;
        bool running = false;
        bool dead = false;
    };

    void Arm(Entry& entry, RoutineWait wait);
    void Resume(std::size_t index);
    void Kill(Entry& entry);
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;

    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    double nowGame = 0;
    double nowReal = 0;
    std::uint64_t nowFrame = 0;
};

} // namespace zuno
