/*
 * Runs coroutines and delayed calls from one list of entries. Start runs a routine at once up to
 * its first wait, Arm records what it waits for, and each Step resumes or calls what has come due.
 * Resumed code may start or stop other entries, so stopping only marks an entry dead, and the list
 * shrinks only at the end of Step, which keeps indices valid meanwhile.
 */
#include "platform/core/Routine.h"

#include <algorithm>

namespace zuno {

namespace {
// Fixed steps of 1/60 s do not sum exactly to decimal delays; this keeps a 0.3 s wait at 18 frames.
constexpr double kDueSlack = 1e-5;
} // namespace

Scheduler::~Scheduler() {
    for (auto& e : entries)
        if (e.routine) e.routine.destroy();
}

void Scheduler::Arm(Entry& entry, RoutineWait wait) {
    entry.kind = wait.kind;
    // Step skips an entry until the frame number passes this one, so even a zero-second wait takes
    // until a later frame.
    entry.issuedFrame = nowFrame;
    switch (wait.kind) {
    case RoutineWait::Kind::GameSeconds: entry.due = nowGame + wait.seconds; break;
    case RoutineWait::Kind::RealSeconds: entry.due = nowReal + wait.seconds; break;
    case RoutineWait::Kind::Until: entry.condition = std::move(wait.condition); break;
    case RoutineWait::Kind::Frame: break;
    }
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry e;
    e.id = nextId++;
    e.owner = owner;
    e.routine = h;
    entries.push_back(std::move(e));
    // Taken before Resume, because the routine may start others and the last entry would then be a
    // different one. The handle is returned even if the routine finishes at once; IsRunning then
    // says false.
    const std::uint64_t id = entries.back().id;
    // Run synchronously up to the first wait.
    Resume(entries.size() - 1);
    return {id};
}

RoutineHandle Scheduler::Call(Component* owner, std::string name, float seconds, std::function<void()> action) {
    Entry e;
    e.id = nextId++;
    e.owner = owner;
    e.action = std::move(action);
    e.name = std::move(name);
    Arm(e, {RoutineWait::Kind::GameSeconds, seconds, {}});
    entries.push_back(std::move(e));
    return {entries.back().id};
}

// Dropping the action and condition here releases what they captured without waiting for Step to
// erase the entry. A running routine is left to Resume, since a coroutine may be destroyed only
// while suspended.
void Scheduler::Kill(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    entry.action = nullptr;
    entry.condition = nullptr;
    // A routine that stops itself (or its component) is destroyed once it has suspended.
    if (entry.routine && !entry.running) {
        entry.routine.destroy();
        entry.routine = {};
    }
}

Scheduler::Entry* Scheduler::Find(std::uint64_t id) {
    for (auto& e : entries)
        if (e.id == id) return e.dead ? nullptr : &e;
    return nullptr;
}

const Scheduler::Entry* Scheduler::Find(std::uint64_t id) const {
    for (const auto& e : entries)
        if (e.id == id) return e.dead ? nullptr : &e;
    return nullptr;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : entries)
        if (e.owner == owner) Kill(e);
}

void Scheduler::CancelCalls(const Component* owner, const std::string& name) {
    // Calls are told from routines by having no coroutine, so a routine of the same owner is left
    // alone.
    for (auto& e : entries)
        if (e.owner == owner && !e.routine && e.name == name) Kill(e);
}

bool Scheduler::IsCalling(const Component* owner, const std::string& name) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return !e.dead && e.owner == owner && !e.routine && e.name == name; });
}

bool Scheduler::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

std::size_t Scheduler::Count() const {
    // Dead entries stay in the list until Step ends, so its size would count too many.
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::Resume(std::size_t index) {
    // The vector may grow while the routine runs, so the entry is looked up again afterwards.
    Routine::Handle h = entries[index].routine;
    entries[index].running = true;
    h.resume();
    Entry& e = entries[index];
    e.running = false;
    // Finished, or killed during its own run: either way the coroutine is suspended now and can be
    // destroyed.
    if (h.done() || e.dead) {
        h.destroy();
        e.routine = {};
        e.dead = true;
        return;
    }
    Arm(e, std::move(h.promise().wait));
}

void Scheduler::Step(double gameTime, double realTime, std::uint64_t frame) {
    Sync(gameTime, realTime, frame);
    // Fixed before the loop: entries added during this step are not visited until the next one.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.dead || e.issuedFrame >= frame) continue;
        bool due = false;
        switch (e.kind) {
        case RoutineWait::Kind::Frame: due = true; break;
        case RoutineWait::Kind::GameSeconds: due = gameTime + kDueSlack >= e.due; break;
        case RoutineWait::Kind::RealSeconds: due = realTime + kDueSlack >= e.due; break;
        case RoutineWait::Kind::Until: {
            // The condition may start routines and grow the vector, so it runs on a copy.
            auto condition = e.condition;
            due = !condition || condition();
            break;
        }
        }
        // Indexed afresh, as the condition may have moved the entries or killed this one.
        if (!due || entries[i].dead) continue;
        if (entries[i].routine) {
            Resume(i);
        } else {
            // Moved out and marked dead before it runs, so the action can grow the list safely,
            // and can schedule a call under its own name without IsCalling still seeing the old
            // one.
            auto action = std::move(entries[i].action);
            entries[i].dead = true;
            if (action) action();
        }
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.dead; }), entries.end());
}

} // namespace zuno
