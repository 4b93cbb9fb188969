// Components live on objects. A Behaviour is the base of every game script: the engine calls its
// hooks at creation, when enabled, on its first frame, every frame, every fixed step, when the
// app pauses or quits, when the pool takes or returns its object and when physics reports
// contacts. It also hosts routines and delayed calls, which end with its object.
#pragma once

#include "platform/engine/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

class Object;
class Transform;
class World;
class Component;
class Collider;
class Collision;

/// A component's enabled switch. Reads as a bool (`if (c->enabled)`, `c->enabled()`); assigning
/// to it (`c->enabled = false`) is the same as SetEnabled, so the enable hooks run.
class EnabledFlag {
public:
    operator bool() const { return value; }
    bool operator()() const { return value; }
    EnabledFlag& operator=(bool enable);
    EnabledFlag& operator=(const EnabledFlag& other) { return *this = other.value; }
    EnabledFlag(const EnabledFlag&) = delete;

private:
    friend class Component;
    explicit EnabledFlag(Component* owner) : component(owner) {}
    Component* component;
    bool value = true;
};

class Component {
public:
    /// The owning object is known from the constructor on (AddComponent sets it first).
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* gameObject() const { return owner; }
    Transform& transform() const;

    EnabledFlag enabled{this};
    void SetEnabled(bool enable);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

protected:
    /// Called after `enabled` changed value.
    virtual void EnabledChanged() {}

private:
    friend class Object;
    friend class World;
    friend class Behaviour;
    Object* owner;
    /// Destruction requested (Object::Destroy on it or its object): skipped from now on.
    bool destroyPending = false;
    /// OnDestroy has run (or is running); freed at the end of the frame.
    bool dead = false;
    bool isBehaviour = false;
    /// Registered as some class's singleton instance (cleared when destroyed).
    bool registeredSingleton = false;
    template <class T>
    friend struct Singleton;
    template <class I>
    friend struct Hook;
};

class Behaviour : public Component {
public:
    /// At creation (AddComponent), or on first activation when created on an inactive object.
    virtual void Awake() {}
    /// Each time it becomes enabled on an active object (right after Awake the first time).
    virtual void OnEnable() {}
    /// Once, on its first frame, before its first Update.
    virtual void Start() {}
    virtual void Update() {}
    /// Before each fixed physics step (Time::fixedDeltaTime seconds).
    virtual void FixedUpdate() {}
    /// Every frame, after Update and the routines.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// At the end of the frame in which its object (or it) was destroyed.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    /// The pool took its object (Object::BroadcastSpawn).
    virtual void OnSpawn() {}
    /// The pool got its object back (Object::BroadcastDespawn).
    virtual void OnDespawn() {}
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    /// Runs the routine at once up to its first wait; it then resumes from the frame loop. Fails
    /// with an error line (invalid handle) when the object is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    /// Ends the routine (and every routine it is awaiting). A stopped or finished handle is
    /// ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    /// Calls `fn` once after `delaySeconds` of game time. Delayed calls survive deactivation
    /// and end with the behaviour.
    void Invoke(std::function<void()> fn, float delaySeconds);
    /// Calls `fn` after `delaySeconds`, then every `periodSeconds` (catching up when a frame
    /// spans several periods).
    void InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds);
    void CancelInvoke();
    bool IsInvoking() const;

    /// Bit set of the per-frame hooks a class overrides; only those are called each frame.
    enum Hooks : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    template <class T>
    static constexpr uint8_t HooksOf();

private:
    friend class Object;
    friend class World;
    friend struct RoutineTask;
    RoutineHandle Launch(Routine routine, bool isInvoke);
    void EnabledChanged() override;

    uint8_t hooks = 0;
    bool awoken = false;
    bool started = false;
    bool queuedForStart = false;
    /// OnEnable has been called and OnDisable not since.
    bool enabledNotified = false;
    /// Running routines and delayed calls hosted here.
    std::vector<RoutineTask*> routines;
};

template <class T>
constexpr uint8_t Behaviour::HooksOf() {
    // &T::Update names the class that declares the Update T uses: Behaviour's own unless some
    // class on the way overrides it. An inaccessible or overloaded name counts as overridden.
    uint8_t result = 0;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) result |= kUpdate;
    } else {
        result |= kUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) {
            result |= kFixedUpdate;
        }
    } else {
        result |= kFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) {
            result |= kLateUpdate;
        }
    } else {
        result |= kLateUpdate;
    }
    return result;
}
