/*
 * Connects a component to the current engine's scheduler, checks its required fields and produces
 * its readable class name. Routines and delayed calls are registered under the component's own
 * pointer, so cancelling by name reaches only its own calls. Once a component is destroyed,
 * starting new work does nothing and yields an empty handle.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zuno {

namespace {
Scheduler& CurrentScheduler() { return Engine::Require().scheduler(); }
} // namespace

Component::~Component() = default;

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is dropped without running even its first part, since nothing would be left to
    // stop it later.
    if (destroyed) return {};
    return CurrentScheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) CurrentScheduler().Stop(handle);
}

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

bool Component::RequireFields(std::initializer_list<RequiredField> fields) {
    std::string missing;
    int count = 0;
    for (const RequiredField& field : fields) {
        if (field.set) continue;
        // The count rises as the text is built, so the first name gets no comma: two missing
        // fields give 'score', 'dict'.
        missing += (count++ ? ", '" : "'") + std::string(field.name) + "'";
    }
    if (count == 0) return true;
    Log::Write(TypeName() + (count == 1 ? ": field " : ": fields ") + missing + (count == 1 ? " is" : " are") +
               " not set");
    enabled = false;
    return false;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Drop the namespaces of the class itself, not those inside its template arguments.
    const std::size_t open = name.find('<');
    // The search runs backwards from the first '<', or from the end when there is none:
    // zuno::List<zuno::Card> becomes List<zuno::Card>.
    const std::size_t cut = name.rfind("::", open);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace zuno
