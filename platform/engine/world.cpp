// [SECTION] Running world and clock
// [SECTION] Hooks and application notices
// [SECTION] Objects, behaviours and destruction
// [SECTION] Frame phases
// [SECTION] Routines
// [SECTION] Scenes
#include "platform/engine/world.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/routine_task.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The world that static accessors such as Time and SingletonRegistry work on. Constructing a world
// sets it, Step switches it for the length of a frame, and the destructor restores the previous
// one.
World* current = nullptr;

int64_t NowNanos() {
    // The steady clock does not jump when the system time is changed, so frame times stay
    // non-negative.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Drops the listed entries whose predicate holds, keeping the order of the rest.
template <class T, class P>
void EraseIf(std::vector<T>& list, P predicate) {
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] Running world and clock
// -----------------------------------------------------------------------------------------------

World::World() : startNanos(NowNanos()), previous(current) {
    current = this;
}

World::~World() {
    // Teardown order matters: objects go first, while singletons and services still exist for
    // their hooks, then routines and the singleton table, then services, and only at the end does
    // another world become current.
    tearingDown = true;
    // Destroy every object, and whatever their OnDestroy hooks create, while still the running
    // world so that those hooks can reach singletons and services.
    for (int pass = 0; pass < 8 && !objects.empty(); ++pass) {
        // Walked by index because OnDestroy may create objects and make the vector reallocate. The
        // outer loop stops after eight passes, so hooks that keep creating objects cannot hold up
        // teardown forever.
        for (size_t i = 0; i < objects.size(); ++i) {
            Object* object = objects[i].get();
            // DestroyNow takes the children along, so only roots are started from.
            if (object->transform_.parent == nullptr && !object->dead) DestroyNow(object);
        }
        DestroyPending();
        Compact();
    }
    objects.clear();
    tasks.clear();
    singletons.clear();
    // Last in the list goes first, so a service can still use those listed before it while it is
    // destroyed.
    for (auto it = services.rbegin(); it != services.rend(); ++it)
        it->destroy(it->instance);
    services.clear();
    if (current == this) current = previous;
}

World* World::Current() {
    return current;
}

void World::SetFixedFrameTime(std::optional<double> seconds) {
    if (seconds && !(*seconds > 0.0)) {
        Log::Error("Fixed frame time must be above 0 (got {}); keeping {}", *seconds,
                   fixedFrameTime.value_or(0.0));
        return;
    }
    fixedFrameTime = seconds;
    // Makes the next wall-clock frame count as a first frame of 1/60 s rather than span the time
    // spent in fixed mode.
    lastFrameNanos = -1;
}

void World::SetMaxDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Max frame time must be above 0 (got {}); keeping {}", seconds, maxDeltaTime);
        return;
    }
    maxDeltaTime = seconds;
}

// Sets all times for the coming frame. With a fixed frame time the clock does not look at real
// time at all, which makes runs repeatable; otherwise it measures from the start of the previous
// frame and may sleep to hold the target rate.
void World::AdvanceClock() {
    double unscaled;
    if (fixedFrameTime) {
        unscaled = *fixedFrameTime;
        clock.realtime += unscaled;
    } else {
        int64_t now = NowNanos();
        if (targetFrameRate > 0 && lastFrameNanos >= 0) {
            // At a target of 50 the next frame is due 20 ms after the last one began; if 5 ms have
            // passed, this sleeps for 15.
            const int64_t next = lastFrameNanos + 1'000'000'000LL / targetFrameRate;
            if (now < next) {
                std::this_thread::sleep_for(std::chrono::nanoseconds(next - now));
                now = NowNanos();
            }
        }
        const double raw =
            lastFrameNanos < 0 ? 1.0 / 60.0 : static_cast<double>(now - lastFrameNanos) * 1e-9;
        lastFrameNanos = now;
        // After a long stall, game time moves on by maxDeltaTime at most, which also limits how
        // many fixed steps follow. The realtime total below still counts the whole stall.
        unscaled = std::min(raw, static_cast<double>(maxDeltaTime));
        clock.realtime = static_cast<double>(now - startNanos) * 1e-9;
    }
    clock.frameCount += 1;
    clock.unscaledDeltaTime = unscaled;
    clock.deltaTime = unscaled * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += unscaled;
    // Moves a fifth of the way to the new value: from 0.020 with a frame of 0.030 it becomes
    // 0.022. The first frame has nothing to smooth and is taken as it is.
    clock.smoothDeltaTime =
        clock.frameCount == 1
            ? clock.deltaTime
            : clock.smoothDeltaTime + 0.2 * (clock.deltaTime - clock.smoothDeltaTime);
}

// Runs one frame in a fixed order. Starts come before the fixed steps so that new behaviours have
// had Start before their first FixedUpdate, and late updates see the results of updates and
// routines. Destruction and scene loads come last, when no phase is walking the lists they
// compact.
void World::Step() {
    if (inFrame) {
        Log::Error("World::Step called from inside a frame; ignored");
        return;
    }
    // Restored at the end, so worlds can be stepped in turn without changing which one is current
    // outside.
    World* outer = current;
    current = this;
    inFrame = true;
    AdvanceClock();
    CallHooks(inputHooks);
    RunStarts();
    RunFixedSteps();
    RunStartsAndUpdates();
    RunRoutines(false);
    RunLateUpdates();
    CallHooks(renderHooks);
    RunRoutines(true);
    CallHooks(endOfFrameHooks);
    DestroyPending();
    RunSceneLoads();
    inFrame = false;
    current = outer;
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::StepSeconds(double seconds) {
    // Counts unscaled time, so it also ends when the time scale is 0. The epsilon absorbs
    // rounding: ten frames of 0.1 add up to slightly less than 1.0 and would otherwise cost an
    // eleventh.
    const double end = clock.unscaledTime + seconds - kTimeEpsilon;
    while (clock.unscaledTime < end)
        Step();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Hooks and application notices
// -----------------------------------------------------------------------------------------------

template <class F, class... A>
void World::CallHooks(std::vector<Hook<F>>& hooks, A... args) {
    // Indexed: a hook may add hooks (they run from the next call) or remove some (left empty).
    const size_t count = hooks.size();
    for (size_t i = 0; i < count && i < hooks.size(); ++i) {
        if (hooks[i].fn) hooks[i].fn(args...);
    }
}

template <class F>
World::HookId World::AddHook(std::vector<Hook<F>>& hooks, F hook) {
    // The hook lists share one id counter, which is why RemoveHook needs no more than the id.
    hooks.push_back({nextHookId, std::move(hook)});
    return nextHookId++;
}

World::HookId World::AddInputHook(std::function<void()> hook) {
    return AddHook(inputHooks, std::move(hook));
}

World::HookId World::AddFixedStepHook(std::function<void(float dt)> hook) {
    return AddHook(fixedStepHooks, std::move(hook));
}

World::HookId World::AddRenderHook(std::function<void()> hook) {
    return AddHook(renderHooks, std::move(hook));
}

World::HookId World::AddEndOfFrameHook(std::function<void()> hook) {
    return AddHook(endOfFrameHooks, std::move(hook));
}

World::HookId World::AddPauseHook(std::function<void(bool paused)> hook) {
    return AddHook(pauseHooks, std::move(hook));
}

World::HookId World::AddQuitHook(std::function<void()> hook) {
    return AddHook(quitHooks, std::move(hook));
}

void World::RemoveHook(HookId id) {
    // Emptied in place rather than erased, so a hook may remove itself while the list runs.
    auto clear = [id](auto& hooks) {
        for (auto& hook : hooks) {
            if (hook.id == id) hook.fn = nullptr;
        }
    };
    // An id occurs in one list at most, and an unknown id changes nothing.
    clear(inputHooks);
    clear(fixedStepHooks);
    clear(renderHooks);
    clear(endOfFrameHooks);
    clear(pauseHooks);
    clear(quitHooks);
}

void World::SetPaused(bool pause) {
    if (paused == pause) return;
    // Set before the callbacks so that they already see the new state; a repeated call with the
    // same state notifies nobody.
    paused = pause;
    // Sizes are read again on each turn because a callback may add objects or components.
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* object = objects[i].get();
        if (object->destroyPending || !object->activeInHierarchy) continue;
        for (size_t c = 0; c < object->components.size(); ++c) {
            Component* component = object->components[c].get();
            if (!component->isBehaviour || component->destroyPending) continue;
            auto* behaviour = static_cast<Behaviour*>(component);
            // A behaviour that has not had Awake is not ready for callbacks and is left out.
            if (behaviour->awoken) behaviour->OnApplicationPause(pause);
        }
    }
    CallHooks(pauseHooks, pause);
}

void World::Quit() {
    // The notices go out once per world; later calls return here. The call itself only raises
    // flags and notifies, and does not end the frame.
    if (quitSent) return;
    quitSent = true;
    quitRequested = true;
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* object = objects[i].get();
        if (object->destroyPending || !object->activeInHierarchy) continue;
        for (size_t c = 0; c < object->components.size(); ++c) {
            Component* component = object->components[c].get();
            if (!component->isBehaviour || component->destroyPending) continue;
            auto* behaviour = static_cast<Behaviour*>(component);
            if (behaviour->awoken) behaviour->OnApplicationQuit();
        }
    }
    CallHooks(quitHooks);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Objects, behaviours and destruction
// -----------------------------------------------------------------------------------------------

Object* World::CreateObject(std::string name, Object* parent) {
    if (parent != nullptr && parent->world != this) {
        Log::Error("Object {} was created at the root: its parent belongs to another world", name);
        parent = nullptr;
    }
    // The object is held by pointer, so its address stays valid when the list grows. It is stamped
    // with the active scene, which BuildScene sets before it runs the builder.
    objects.push_back(std::unique_ptr<Object>(new Object(this, std::move(name), activeScene)));
    Object* object = objects.back().get();
    // Keeps local values, so a new child starts at the parent's origin.
    if (parent != nullptr) object->transform_.SetParent(&parent->transform_, false);
    return object;
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    // A behaviour is listed only for the phases its mask names, and within a phase the calls
    // follow registration order.
    if (behaviour->hooks & Behaviour::kUpdate) updaters.push_back(behaviour);
    if (behaviour->hooks & Behaviour::kFixedUpdate) fixedUpdaters.push_back(behaviour);
    if (behaviour->hooks & Behaviour::kLateUpdate) lateUpdaters.push_back(behaviour);
}

// Brings a behaviour's callbacks in line with its state and can be called repeatedly.
// enabledNotified records what the behaviour was last told, so OnEnable and OnDisable strictly
// alternate. Awake depends on the object being active, not on the behaviour being enabled.
void World::RefreshBehaviour(Behaviour* behaviour) {
    if (behaviour->dead) return;
    Object* object = behaviour->owner;
    if (!object->activeInHierarchy) {
        if (behaviour->enabledNotified) {
            behaviour->enabledNotified = false;
            behaviour->OnDisable();
        }
        return;
    }
    if (!behaviour->awoken) {
        // Flags are set before their callbacks throughout, so a nested refresh from inside one
        // does not repeat it.
        behaviour->awoken = true;
        behaviour->Awake();
        // Awake may have switched the object or the behaviour off.
        if (behaviour->dead || !object->activeInHierarchy) return;
    }
    // Read after Awake, which may have changed it.
    const bool wanted = behaviour->enabled();
    if (wanted && !behaviour->enabledNotified) {
        behaviour->enabledNotified = true;
        // Start runs once in a lifetime, and switching off and on before it has run must not queue
        // it twice.
        if (!behaviour->started && !behaviour->queuedForStart) {
            behaviour->queuedForStart = true;
            // Queued before OnEnable runs, so behaviours that OnEnable switches on start after
            // this one.
            startQueue.push_back(behaviour);
        }
        behaviour->OnEnable();
    } else if (!wanted && behaviour->enabledNotified) {
        behaviour->enabledNotified = false;
        behaviour->OnDisable();
    }
}

void World::RequestDestroy(Object* object) {
    if (object->destroyPending) return;
    // Everything below goes too, even if moved away before the end of the frame.
    subtree.clear();
    subtree.push_back(object);
    for (size_t i = 0; i < subtree.size(); ++i) {
        Object* o = subtree[i];
        for (Transform* child : o->transform_.children) {
            // A child already pending was queued by an earlier request, together with what was
            // below it then.
            if (!child->owner->destroyPending) subtree.push_back(child->owner);
        }
    }
    for (Object* o : subtree) {
        o->destroyPending = true;
        // Marked at once, so the remaining phases of this frame skip these components although the
        // hooks run later.
        for (auto& component : o->components)
            component->destroyPending = true;
        // Each object is queued by itself, so one moved to another parent still goes. Those that
        // DestroyNow has already taken along are dead by then and skipped.
        pendingDestroys.push_back(o);
    }
}

void World::RequestDestroy(Component* component) {
    if (component->destroyPending) return;
    component->destroyPending = true;
    pendingComponentDestroys.push_back(component);
}

// Runs the closing hooks and unlinks the component but does not free it: loops may still hold
// pointers, so Compact does that later. A second call has no effect.
void World::DestroyComponentNow(Component* component) {
    if (component->dead) return;
    component->destroyPending = true;
    if (component->isBehaviour) {
        auto* behaviour = static_cast<Behaviour*>(component);
        if (behaviour->enabledNotified) {
            behaviour->enabledNotified = false;
            behaviour->OnDisable();
        }
        // Set before OnDestroy so that a refresh from inside the hook returns at once.
        behaviour->dead = true;
        // OnDestroy pairs with Awake: a behaviour that was never awoken does not get it.
        if (behaviour->awoken) behaviour->OnDestroy();
        // After OnDestroy, so routines started in that hook are ended too. The two calls cover
        // routines and invokes.
        StopTasks(behaviour, false);
        StopTasks(behaviour, true);
    } else {
        component->dead = true;
    }
    // Comes after the hook, so the instance can still be found through its singleton during its
    // own OnDestroy.
    ForgetSingleton(component);
    component->owner->hasDeadComponents = true;
    needsCompaction = true;
}

void World::DestroyNow(Object* root) {
    if (root->dead) return;
    // Never re-entered: hooks only request destruction, and scene loads wait while busy.
    doomed.clear();
    doomed.push_back(root);
    // The list grows while it is walked, giving level order with parents ahead of their children.
    for (size_t i = 0; i < doomed.size(); ++i) {
        for (Transform* child : doomed[i]->transform_.children)
            doomed.push_back(child->owner);
    }
    for (Object* object : doomed) {
        object->destroyPending = true;
        for (auto& component : object->components)
            component->destroyPending = true;
    }
    // OnDisable on all of them first, then OnDestroy, parents before children.
    for (Object* object : doomed) {
        // By index, since a hook may add components to the object.
        for (size_t c = 0; c < object->components.size(); ++c) {
            Component* component = object->components[c].get();
            if (!component->isBehaviour) continue;
            auto* behaviour = static_cast<Behaviour*>(component);
            if (behaviour->enabledNotified && !behaviour->dead) {
                behaviour->enabledNotified = false;
                behaviour->OnDisable();
            }
        }
    }
    for (Object* object : doomed) {
        object->dead = true;
        for (size_t c = 0; c < object->components.size(); ++c)
            DestroyComponentNow(object->components[c].get());
    }
    // Only the root is unlinked, because its parent lives on; the links below it join objects that
    // go together.
    root->transform_.DetachFromParent();
    needsCompaction = true;
}

void World::ForgetSingleton(Component* component) {
    if (!component->registeredSingleton) return;
    // The slots are compared because the flag outlasts a replacement: an instance replaced under
    // the Overwrite policy must not clear its successor.
    for (Component*& slot : singletons) {
        if (slot == component) slot = nullptr;
    }
    component->registeredSingleton = false;
}

void World::DestroyPending() {
    if (!delayedDestroys.empty()) {
        for (size_t i = 0; i < delayedDestroys.size(); ++i) {
            Object* object = delayedDestroys[i];
            if (object != nullptr && !object->destroyPending &&
                clock.time + kTimeEpsilon >= object->destroyAt) {
                RequestDestroy(object);
            }
        }
    }
    // OnDestroy hooks may destroy more: go on until nothing is left.
    while (!pendingDestroys.empty() || !pendingComponentDestroys.empty()) {
        // Swapped out first, so requests made by hooks go to the emptied list and do not disturb
        // the batch being walked.
        destroyBatch.swap(pendingDestroys);
        for (Object* object : destroyBatch)
            DestroyNow(object);
        destroyBatch.clear();
        for (size_t i = 0; i < pendingComponentDestroys.size(); ++i) {
            // A component whose object went in the batch above is already dead and is skipped
            // inside. Its memory is still valid because nothing is freed before Compact.
            DestroyComponentNow(pendingComponentDestroys[i]);
        }
        pendingComponentDestroys.clear();
    }
    if (needsCompaction || tasksEnded) Compact();
}

// Frees what was destroyed. It must not run while a phase walks these lists, because those loops
// fix their count beforehand and would read past the end.
void World::Compact() {
    auto deadBehaviour = [](const Behaviour* b) { return b->dead; };
    if (needsCompaction) {
        // The lists of plain pointers are cleaned first: their tests read the behaviours and
        // objects that the later erasures free.
        EraseIf(startQueue, deadBehaviour);
        EraseIf(updaters, deadBehaviour);
        EraseIf(fixedUpdaters, deadBehaviour);
        EraseIf(lateUpdaters, deadBehaviour);
        EraseIf(delayedDestroys, [](const Object* o) { return o->dead || o->destroyPending; });
        for (auto& object : objects) {
            // A dead object is skipped because it is erased whole below.
            if (object->dead || !object->hasDeadComponents) continue;
            EraseIf(object->components, [](const auto& c) { return c->dead; });
            object->hasDeadComponents = false;
        }
        EraseIf(objects, [](const auto& o) { return o->dead; });
        needsCompaction = false;
    }
    if (tasksEnded) {
        EraseIf(tasks, [](const auto& t) { return t->finished; });
        tasksEnded = false;
    }
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Frame phases
// -----------------------------------------------------------------------------------------------

void World::RunStarts() {
    // Behaviours enabled during this pass start on the next one.
    const size_t count = startQueue.size();
    if (count == 0) return;
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = startQueue[i];
        // Cleared even when the start is skipped, so a behaviour disabled in the meantime is
        // queued again by RefreshBehaviour once it is enabled.
        behaviour->queuedForStart = false;
        if (behaviour->started || behaviour->destroyPending || !behaviour->enabledNotified) {
            continue;
        }
        behaviour->started = true;
        behaviour->Start();
    }
    // Drops just the entries handled here; those added during the pass have moved to the front.
    startQueue.erase(startQueue.begin(), startQueue.begin() + static_cast<ptrdiff_t>(count));
}

void World::RunFixedSteps() {
    const double step = clock.fixedDeltaTime;
    // Time left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01. A frozen time scale adds nothing, so no step runs.
    clock.fixedAccumulator += clock.deltaTime;
    while (clock.fixedAccumulator + kTimeEpsilon >= step) {
        clock.fixedAccumulator -= step;
        clock.fixedTime += step;
        // While set, Time::deltaTime and Time::time report the fixed step and its clock.
        clock.inFixedStep = true;
        const size_t count = fixedUpdaters.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* behaviour = fixedUpdaters[i];
            // No starts run between steps, so a behaviour created in one step waits for the
            // RunStarts that follows.
            if (behaviour->started && behaviour->enabledNotified && !behaviour->destroyPending) {
                behaviour->FixedUpdate();
            }
        }
        CallHooks(fixedStepHooks, static_cast<float>(step));
        clock.inFixedStep = false;
    }
}

void World::RunStartsAndUpdates() {
    // A second pass, so behaviours enabled during the fixed steps get Start before their first
    // Update.
    RunStarts();
    const size_t count = updaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = updaters[i];
        if (behaviour->started && behaviour->enabledNotified && !behaviour->destroyPending) {
            behaviour->Update();
        }
    }
}

void World::RunLateUpdates() {
    const size_t count = lateUpdaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = lateUpdaters[i];
        if (behaviour->started && behaviour->enabledNotified && !behaviour->destroyPending) {
            behaviour->LateUpdate();
        }
    }
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Routines
// -----------------------------------------------------------------------------------------------

RoutineTask* World::NewTask(Behaviour* host, bool isInvoke) {
    // Held by pointer, so the returned task stays valid when routines start other routines.
    tasks.push_back(std::make_unique<RoutineTask>(this, host, nextRoutineId++, isInvoke));
    return tasks.back().get();
}

int World::RoutineCount() const {
    // A routine that stopped itself is not counted, although it is finished only once it suspends.
    return static_cast<int>(std::count_if(
        tasks.begin(), tasks.end(), [](const auto& t) { return !t->finished && !t->stopped; }));
}

void World::Resume(RoutineTask* task) {
    // Cleared before resuming, so what the routine waits for next replaces it. A task left at None
    // is not due in IsDue.
    task->wait = RoutineTask::Wait::None;
    task->running = true;
    ++busy;
    // The last frame is the innermost routine and the one that continues; the first is the
    // outermost, and its end completes the task.
    task->frames.back().resume();
    --busy;
    task->running = false;
    // Finished here rather than inside the routine, because a coroutine's frame may not be
    // destroyed while it is executing.
    if (task->stopped || task->failed || task->frames.front().done()) FinishTask(task);
}

bool World::IsDue(const RoutineTask& task, bool endOfFrame) const {
    using Wait = RoutineTask::Wait;
    // For this wait the stamp is compared with the count of end-of-frame passes: one stamped 7 is
    // due in pass 8, so a routine looping on it runs once per pass.
    if (task.wait == Wait::EndOfFrame) return endOfFrame && endOfFramePasses > task.stamp;
    // For the other waits the stamp is compared with the frame count, so even a wait of 0 seconds
    // lasts until the next frame.
    if (endOfFrame || static_cast<uint64_t>(clock.frameCount) <= task.stamp) return false;
    switch (task.wait) {
        case Wait::Frame:
            return true;
        case Wait::Seconds:
            // Game time, which stops at time scale 0; the real-time wait below goes on.
            return clock.time + kTimeEpsilon >= task.until;
        case Wait::RealSeconds:
            return clock.realtime + kTimeEpsilon >= task.until;
        case Wait::Until:
            return (*task.predicate)();
        case Wait::While:
            return !(*task.predicate)();
        default:
            return false;
    }
}

void World::RunRoutines(bool endOfFrame) {
    if (endOfFrame) ++endOfFramePasses;
    // Routines started while this runs wait for a later frame, so the count is fixed here.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // Taken as a pointer because resuming may add tasks and move the vector's storage.
        RoutineTask* task = tasks[i].get();
        if (task->finished || task->stopped || task->running) continue;
        // Such a task is not resumed again; it ends when its host is destroyed at the end of the
        // frame.
        if (task->host->destroyPending) continue;
        if (IsDue(*task, endOfFrame)) Resume(task);
    }
}

void World::StopTask(RoutineTask* task) {
    if (task->finished) return;
    if (task->running) {
        // The routine is stopping itself from within, so it is only flagged, and Resume finishes
        // it after it suspends.
        task->stopped = true;
    } else {
        FinishTask(task);
    }
}

void World::StopTasks(Behaviour* host, bool invokes) {
    // From the back: finishing a task removes it from the host's list.
    for (size_t i = host->routines.size(); i-- > 0;) {
        // Finishing one task runs destructors that may stop others, so the list can shrink by more
        // than one.
        if (i >= host->routines.size()) continue;
        RoutineTask* task = host->routines[i];
        if (task->isInvoke == invokes) StopTask(task);
    }
}

void World::FinishTask(RoutineTask* task) {
    if (task->finished) return;
    // Set first, so that a destructor which stops this task again returns at once.
    task->finished = true;
    task->stopped = true;
    auto& list = task->host->routines;
    list.erase(std::remove(list.begin(), list.end(), task), list.end());
    // The task object stays until Compact, because RunRoutines may be walking the list.
    tasksEnded = true;
    // Last, since destroying the frames runs their locals' destructors.
    task->DestroyFrames();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Scenes
// -----------------------------------------------------------------------------------------------

void World::RunSceneLoads() {
    if (pendingSceneLoad) {
        const int index = *pendingSceneLoad;
        // Cleared before building, so a load requested by the builder is kept and not wiped
        // afterwards.
        pendingSceneLoad.reset();
        BuildScene(index);
    }
    if (asyncLoads.empty()) return;
    // Background loads run one at a time in request order; one held back by allowSceneActivation
    // keeps those behind it waiting. The local copy keeps the operation alive after it leaves the
    // list.
    std::shared_ptr<AsyncOperation> operation = asyncLoads.front();
    if (operation->progress >= 0.9f && operation->allowSceneActivation) {
        const int index = asyncLoadScenes.front();
        // Both lists are parallel and must change together, and before the build, since the
        // builder may request further loads.
        asyncLoads.erase(asyncLoads.begin());
        asyncLoadScenes.erase(asyncLoadScenes.begin());
        BuildScene(index);
        // Set before the callback, so it sees a finished operation.
        operation->progress = 1.0f;
        operation->isDone = true;
        if (operation->completed) operation->completed();
    } else {
        // With 4 frames, progress reads 0.225, 0.45, 0.675 and 0.9, and the scene is built on the
        // fifth pass at the earliest.
        operation->progress =
            std::min(0.9f, operation->progress + 0.9f / static_cast<float>(asyncLoadFrames));
    }
}

void World::BuildScene(int index) {
    auto it = scenes.find(index);
    if (it == scenes.end()) {
        Log::Error("Scene {} is not registered", index);
        return;
    }
    // Raised during teardown and building, so a scene load asked for by a hook or the builder
    // waits instead of nesting.
    ++busy;
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* object = objects[i].get();
        // The keep flag is read on roots only: a child goes or stays with its root. Objects
        // created by OnDestroy hooks during this loop are reached as well.
        if (object->transform_.parent == nullptr && !object->dead && !object->dontDestroyOnLoad) {
            DestroyNow(object);
        }
    }
    // Carries out what the hooks requested, so leftovers of the old scene are gone before the
    // builder runs.
    DestroyPending();
    Compact();
    // Set before the builder, so the objects it creates carry the new scene's number.
    activeScene = index;
    ++scenesBuilt;
    Log::Info("Loading scene {} ({})", index, it->second.name);
    // A copy: the builder may register scenes.
    const SceneBuilder builder = it->second.builder;
    // An empty builder is allowed and leaves just the kept objects.
    if (builder) builder(index);
    --busy;
}
