/*
 * Runs a chain of awaiting coroutines as one task. Awaiting a child adds its frame to the task and
 * transfers control to it; when it ends, control passes back to the parent, which frees the
 * child's frame. The wait types record in the task what must happen before the innermost routine
 * goes on. All of them reach the task through the promise, so it must be set before a routine
 * awaits anything.
 */
#include "platform/engine/routine.h"

#include "platform/engine/routine_task.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <exception>

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    // For A awaiting B, an exception in B marks the shared task as failed before this point, so A
    // is not resumed. The no-op handle returns control to whoever resumed the chain.
    promise_type& promise = finished.promise();
    // A routine that threw ends its whole chain: the scheduler destroys it.
    if (promise.task != nullptr && promise.task->failed) return std::noop_coroutine();
    if (promise.continuation) return promise.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrown only to learn the exception's type for the log.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
    if (task != nullptr) task->failed = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    child.promise().continuation = parent;
    // The task owns the child's frame from here, so stopping the task destroys the whole chain.
    task->frames.push_back(child);
    return child;
}

void Routine::ChildAwaiter::await_resume() noexcept {
    if (!child) return;
    RoutineTask* task = child.promise().task;
    // Taken off the list before it is destroyed, or DestroyFrames would destroy the same frame
    // again.
    if (!task->frames.empty() && task->frames.back() == child) task->frames.pop_back();
    child.destroy();
    child = {};
}

void RoutineTask::DestroyFrames() {
    while (!frames.empty()) {
        Routine::Handle frame = frames.back();
        frames.pop_back();
        frame.destroy();
    }
}

void RoutineTask::SetWait(Wait kind, double untilSeconds, const std::function<bool()>* condition) {
    wait = kind;
    until = untilSeconds;
    predicate = condition;
    // End-of-frame waits count passes instead of frames, so one begun before this frame's pass can
    // still end in it.
    stamp = kind == Wait::EndOfFrame ? world->endOfFramePasses
                                     : static_cast<uint64_t>(world->clock.frameCount);
}

bool RoutineTask::HasPassed(double moment) const {
    // The tolerance lets a clock that rounding left just short of the moment count as having
    // reached it.
    return world->clock.time + World::kTimeEpsilon >= moment;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    task->SetWait(RoutineTask::Wait::Seconds, task->world->clock.time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    task->SetWait(RoutineTask::Wait::RealSeconds, task->world->clock.realtime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().task->SetWait(RoutineTask::Wait::Frame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().task->SetWait(RoutineTask::Wait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    // The task gets only a pointer; the predicate stays in the awaiter, which must live until the
    // routine resumes.
    h.promise().task->SetWait(RoutineTask::Wait::Until, 0.0, &predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) const noexcept {
    h.promise().task->SetWait(RoutineTask::Wait::While, 0.0, &predicate);
}
