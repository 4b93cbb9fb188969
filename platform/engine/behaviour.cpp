/*
 * Gives components their owner during construction, passes enable changes to the world, and hosts
 * routines and delayed calls. Both kinds of work go through Launch, which lists a RoutineTask in
 * routines. The isInvoke flag tells them apart, so StopRoutine and IsRoutineRunning ignore delayed
 * calls and IsInvoking ignores routines.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/object.h"
#include "platform/engine/routine_task.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <algorithm>

namespace {

// Set by ComponentConstruction and read by the Component constructor, so a component gets its
// owner without a constructor parameter. Being per thread, it does not mix up constructions on
// different threads.
thread_local Object* constructingOwner = nullptr;

// A moment of game time for repeating calls: when it has already passed the call goes on at
// once, so a repeating call catches up when a frame spans several periods.
struct AtGameTime {
    double moment;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept {
        RoutineTask* task = h.promise().task;
        // A stopped task stays suspended and gets no new wait.
        if (task->stopped) return true;
        if (task->HasPassed(moment)) return false;
        task->SetWait(RoutineTask::Wait::Seconds, moment);
        return true;
    }
    void await_resume() const noexcept {}
};

Routine InvokeOnce(std::function<void()> fn, double delaySeconds) {
    co_await WaitForSeconds{delaySeconds};
    fn();
}

Routine InvokeEvery(std::function<void()> fn, double firstMoment, double delaySeconds,
                    double periodSeconds) {
    co_await WaitForSeconds{delaySeconds};
    // Each moment is counted from the one before, not from the time the call really ran, so
    // lateness does not add up. With a first moment of 1.0 and a period of 0.5, a frame that jumps
    // from 1.0 to 2.1 makes the calls due at 1.5 and 2.0.
    for (double moment = firstMoment;; moment += periodSeconds) {
        fn();
        co_await AtGameTime{moment + periodSeconds};
    }
}

}  // namespace

ComponentConstruction::ComponentConstruction(Object* owner) : previous(constructingOwner) {
    constructingOwner = owner;
}

ComponentConstruction::~ComponentConstruction() {
    // Restoring the previous owner instead of null lets constructions nest: when a constructor
    // adds a component to another object, the outer owner is back afterwards.
    constructingOwner = previous;
}

EnabledFlag& EnabledFlag::operator=(bool enable) {
    component->SetEnabled(enable);
    return *this;
}

Component::Component() : owner(constructingOwner) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool enable) {
    if (enabled.value == enable) return;
    // Writes the raw value, since assigning to the flag itself would call SetEnabled again without
    // end.
    enabled.value = enable;
    EnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled.value && !destroyPending && owner->ActiveInHierarchy();
}

void Behaviour::EnabledChanged() {
    gameObject()->world->RefreshBehaviour(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    // Checked here and not in Launch, so Invoke can still schedule calls on an inactive object.
    if (!gameObject()->ActiveInHierarchy()) {
        Log::Error("Routine could not start: object {} is inactive", gameObject()->name);
        return {};
    }
    return Launch(std::move(routine), false);
}

RoutineHandle Behaviour::Launch(Routine routine, bool isInvoke) {
    // Past OnDestroy nothing would ever end it.
    if (dead) return {};
    World* world = gameObject()->world;
    RoutineTask* task = world->NewTask(this, isInvoke);
    Routine::Handle frame = routine.Release();
    // The task must be linked and listed before Resume, which runs the routine up to its first
    // wait: awaiters read promise().task, and the routine may look itself up in routines. The id
    // is copied first too, so the task is not touched after Resume.
    frame.promise().task = task;
    task->frames.push_back(frame);
    routines.push_back(task);
    const RoutineHandle handle{task->id};
    world->Resume(task);
    return handle;
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (!handle.IsValid()) return;
    for (RoutineTask* task : routines) {
        if (task->id == handle.id && !task->isInvoke) {
            gameObject()->world->StopTask(task);
            return;
        }
    }
}

void Behaviour::StopAllRoutines() {
    gameObject()->world->StopTasks(this, false);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return std::any_of(routines.begin(), routines.end(), [&](const RoutineTask* task) {
        return task->id == handle.id && !task->stopped && !task->isInvoke;
    });
}

void Behaviour::Invoke(std::function<void()> fn, float delaySeconds) {
    if (!fn) return;
    Launch(InvokeOnce(std::move(fn), delaySeconds), true);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds) {
    if (!fn) return;
    // The negated comparison also catches NaN. With a period of 0 or less the next moment would
    // never move ahead, and InvokeEvery could loop without suspending.
    if (!(periodSeconds > 0.0f)) {
        Log::Error("InvokeRepeating needs a period above 0 (got {}); calling once", periodSeconds);
        Invoke(std::move(fn), delaySeconds);
        return;
    }
    const double delay = std::max(0.0f, delaySeconds);
    // An absolute moment on the game clock: at time 10 with a delay of 2 and a period of 0.5,
    // calls are due at 12, 12.5 and 13.
    const double first = gameObject()->world->clock.time + delay;
    Launch(InvokeEvery(std::move(fn), first, delay, periodSeconds), true);
}

void Behaviour::CancelInvoke() {
    gameObject()->world->StopTasks(this, true);
}

bool Behaviour::IsInvoking() const {
    return std::any_of(routines.begin(), routines.end(),
                       [](const RoutineTask* task) { return task->isInvoke && !task->stopped; });
}
