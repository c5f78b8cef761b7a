#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace zuno {

namespace {
Scheduler& CurrentScheduler() { return Engine::Require().scheduler(); }
} // namespace

Component::~Component() = default;

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed) return {};
    return CurrentScheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) CurrentScheduler().Stop(handle);
}

void Component::StopAllRoutines() { CurrentScheduler().StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const { return handle && CurrentScheduler().IsRunning(handle); }

void Component::Invoke(const std::string& name, float seconds, std::function<void()> action) {
    if (destroyed) return;
    CurrentScheduler().Call(this, name, seconds, std::move(action));
}

void Component::CancelInvoke(const std::string& name) { CurrentScheduler().CancelCalls(this, name); }

bool Component::IsInvoking(const std::string& name) const { return CurrentScheduler().IsCalling(this, name); }

RoutineHandle Component::WaitAndDo(float seconds, std::function<void()> action) {
    if (destroyed) return {};
    // An unnamed delayed call: stoppable by handle, untouched by CancelInvoke.
    return CurrentScheduler().Call(this, std::string(), seconds, std::move(action));
}

} // namespace zuno
