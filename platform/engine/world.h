// The running game: every object, the scenes, the singleton registrations, the routines and the
// frame clock. A test builds `World world;` (it becomes the running world), steps it and lets it
// go out of scope, which destroys everything it holds.
//
// One frame (Step):
//   input hooks -> Start of behaviours new since the last frame -> fixed steps (each:
//   FixedUpdate on every started behaviour, then the fixed-step hooks, where physics steps and
//   reports contacts) -> Start of behaviours enabled during the fixed steps, then Update ->
//   routines and delayed calls due this frame -> LateUpdate -> render hooks -> end-of-frame
//   routines -> end-of-frame hooks (the store) -> destroys -> scene loads.
// Behaviours created during a frame get Start on the next one. Per-frame hooks are opt-in: a
// behaviour is only called for the Update, FixedUpdate and LateUpdate its class overrides.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Object;
class Component;
class Behaviour;
struct AsyncOperation;
struct RoutineTask;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The running world (the one built last and still alive), or nullptr.
    static World* Current();

    /// Runs one frame.
    void Step();
    void StepFrames(int frames);
    /// Runs frames until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);

    using HookId = int;
    /// Hooks of other modules, called in the order added. Returns an id for RemoveHook.
    HookId AddInputHook(std::function<void()> hook);
    /// Called once per fixed step, after FixedUpdate, with the step in seconds.
    HookId AddFixedStepHook(std::function<void(float dt)> hook);
    HookId AddRenderHook(std::function<void()> hook);
    /// Called every frame after the end-of-frame routines (the store's flush policy).
    HookId AddEndOfFrameHook(std::function<void()> hook);
    /// Called by SetPaused after the behaviours heard of it.
    HookId AddPauseHook(std::function<void(bool paused)> hook);
    /// Called by Quit after the behaviours heard of it.
    HookId AddQuitHook(std::function<void()> hook);
    void RemoveHook(HookId id);

    /// The app goes to the background (true) or comes back (false): OnApplicationPause on every
    /// behaviour of an active object, then the pause hooks. Repeating the same state does nothing.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// The app quits: OnApplicationQuit on every behaviour of an active object, then the quit
    /// hooks. Only the first call does anything.
    void Quit();
    bool HasQuit() const { return quitSent; }
    /// Asks the main loop to end after this frame (the game's own quit button).
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    /// A fixed frame time in seconds (headless: 1/60, the default), or nullopt for the wall
    /// clock, capped by SetMaxDeltaTime.
    void SetFixedFrameTime(std::optional<double> seconds);
    std::optional<double> FixedFrameTime() const { return fixedFrameTime; }
    /// The longest frame the wall clock may report, in seconds (default 1/3).
    void SetMaxDeltaTime(float seconds);
    /// Frames per second the wall-clock loop paces itself to (0 or less: as fast as it can).
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate; }
    /// Whether Step is running.
    bool InFrame() const { return inFrame; }

    /// Every object, including those destroyed this frame.
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects; }
    /// Routines and delayed calls still running.
    int RoutineCount() const;

    /// A per-world instance of T (other modules' state: physics, input, pools), created on first
    /// use and destroyed with the world after its objects, in reverse order of creation.
    template <class T>
    T& Service();
    /// The per-world T if it was created, else nullptr.
    template <class T>
    T* FindService() const;

private:
    friend class Object;
    friend class Component;
    friend class Behaviour;
    friend class Time;
    friend class SceneManager;
    friend struct SingletonRegistry;
    friend struct RoutineTask;
    friend struct WaitForSeconds;
    friend struct WaitForSecondsRealtime;
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct WaitUntil;
    friend struct WaitWhile;

    struct Clock {
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double smoothDeltaTime = 0.0;
        double time = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        int frameCount = 0;
        double fixedDeltaTime = 1.0 / 50.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        double timeScale = 1.0;
        bool inFixedStep = false;
    };
    template <class F>
    struct Hook {
        HookId id;
        F fn;
    };
    struct Scene {
        std::string name;
        std::function<void(int)> builder;
    };
    struct ServiceSlot {
        const void* key;
        void* instance;
        void (*destroy)(void*);
    };
    template <class T>
    static inline const char serviceKey = 0;

    // Objects and components
    Object* CreateObject(std::string name, Object* parent);
    void RequestDestroy(Object* object);
    void RequestDestroy(Component* component);
    void RegisterBehaviour(Behaviour* behaviour);
    void DestroyNow(Object* object);
    void DestroyComponentNow(Component* component);
    void DestroyPending();
    void ForgetSingleton(Component* component);
    void Compact();

    // Frame phases
    void AdvanceClock();
    void RunFixedSteps();
    void RunStartsAndUpdates();
    void RunLateUpdates();
    void RunRoutines(bool endOfFrame);
    void RunSceneLoads();
    void BuildScene(int index);

    // Routines
    /// Waits for seconds end when the clock is this close to their moment (frame times are
    /// sums of binary fractions: 30 frames of 1/60 s should make half a second).
    static constexpr double kTimeEpsilon = 1e-5;
    RoutineTask* NewTask(Behaviour* host, bool isInvoke);
    /// Runs the task's innermost routine until it waits again or ends.
    void Resume(RoutineTask* task);
    bool IsDue(const RoutineTask& task, bool endOfFrame) const;
    /// Ends the task now, or as soon as it suspends when it is running.
    void StopTask(RoutineTask* task);
    /// Stops the host's routines (invokes false) or its delayed calls (invokes true).
    void StopTasks(Behaviour* host, bool invokes);
    void FinishTask(RoutineTask* task);
    /// Brings a behaviour's Awake / OnEnable / OnDisable in line with its object's state.
    void RefreshBehaviour(Behaviour* behaviour);
    void RunStarts();

    template <class F, class... A>
    static void CallHooks(std::vector<Hook<F>>& hooks, A... args);
    template <class F>
    HookId AddHook(std::vector<Hook<F>>& hooks, F hook);

    Clock clock;
    std::optional<double> fixedFrameTime = 1.0 / 60.0;
    float maxDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 0;
    int64_t lastFrameNanos = -1;
    int64_t startNanos = 0;
    bool inFrame = false;
    bool paused = false;
    bool quitSent = false;
    bool quitRequested = false;
    bool tearingDown = false;
    /// Routines running or a scene being built: a scene load asked for now waits for the end
    /// of the next frame instead of pulling objects out from under them.
    int busy = 0;
    World* previous;

    std::vector<std::unique_ptr<Object>> objects;
    std::vector<Object*> pendingDestroys;
    std::vector<Object*> destroyBatch;
    std::vector<Object*> subtree;
    std::vector<Object*> doomed;
    std::vector<Object*> delayedDestroys;
    std::vector<Component*> pendingComponentDestroys;
    bool needsCompaction = false;

    std::vector<Behaviour*> startQueue;
    std::vector<Behaviour*> updaters;
    std::vector<Behaviour*> fixedUpdaters;
    std::vector<Behaviour*> lateUpdaters;

    std::vector<std::unique_ptr<RoutineTask>> tasks;
    uint64_t nextRoutineId = 1;
    /// End-of-frame passes begun so far (a routine waits for the next pass).
    uint64_t endOfFramePasses = 0;
    bool tasksEnded = false;

    HookId nextHookId = 1;
    std::vector<Hook<std::function<void()>>> inputHooks;
    std::vector<Hook<std::function<void(float)>>> fixedStepHooks;
    std::vector<Hook<std::function<void()>>> renderHooks;
    std::vector<Hook<std::function<void()>>> endOfFrameHooks;
    std::vector<Hook<std::function<void(bool)>>> pauseHooks;
    std::vector<Hook<std::function<void()>>> quitHooks;

    std::map<int, Scene> scenes;
    int activeScene = -1;
    int scenesBuilt = 0;
    std::optional<int> pendingSceneLoad;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    std::vector<int> asyncLoadScenes;
    int asyncLoadFrames = 4;

    std::vector<Component*> singletons;
    std::vector<ServiceSlot> services;
};

template <class T>
T& World::Service() {
    if (T* found = FindService<T>()) return *found;
    T* created = new T();
    services.push_back({&serviceKey<T>, created, [](void* p) { delete static_cast<T*>(p); }});
    return *created;
}

template <class T>
T* World::FindService() const {
    for (const auto& service : services) {
        if (service.key == &serviceKey<T>) return static_cast<T*>(service.instance);
    }
    return nullptr;
}
