// Timed behaviour written as resumable routines: a function returning `Routine` that co_awaits
// waits (seconds of game or real time, the next frame, the end of the frame, a condition) or
// another routine, which runs to its end before the caller resumes. A routine runs on a host
// behaviour (Behaviour::StartRoutine) and ends when the host's object is destroyed or
// deactivated. Write routines as member functions or free functions taking arguments by value,
// never as capturing lambdas: the captures die before the routine does.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

struct RoutineTask;

/// Identifies a started routine, for Behaviour::StopRoutine. The default handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        /// The started routine this frame runs in (shared along a chain of awaited routines).
        RoutineTask* task = nullptr;
        /// The routine awaiting this one, resumed when this one ends.
        std::coroutine_handle<> continuation;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    /// Awaiting a routine runs it to its end, then resumes the caller.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Whether this object still holds a routine that has not been started.
    bool IsValid() const { return static_cast<bool>(handle); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{Release()}; }

    /// Hands the coroutine frame over to the caller (the scheduler); this object becomes empty.
    Handle Release() noexcept {
        Handle released = handle;
        handle = {};
        return released;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Waits for `seconds` of scaled game time (Time::time); at least until the next frame.
struct WaitForSeconds {
    double seconds;
    template <class S>
    requires std::is_arithmetic_v<S> WaitForSeconds(S s) : seconds(static_cast<double>(s)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits for `seconds` of real time (Time::realtimeSinceStartup), ignoring the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    template <class S>
    requires std::is_arithmetic_v<S> WaitForSecondsRealtime(S s)
        : seconds(static_cast<double>(s)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the frame, after LateUpdate and rendering (this frame's end when
/// awaited before it; otherwise the next one's).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Goes on at once when the condition already holds; otherwise checks it every frame after
/// Update and resumes the first time it holds.
///
/// FIXME(2026-12-23): GCC 12 destroys a lambda temporary inside a co_await expression twice.
/// A condition that captures anything with a destructor (a shared_ptr, a string) must be bound
/// to a named local first: `const std::function<bool()> done = [flag] {...}; co_await
/// WaitUntil(done);`. Captures of plain values and pointers are safe. The same holds for WaitWhile.
struct WaitUntil {
    std::function<bool()> predicate;
    WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits as long as the condition holds (checked now, then every frame after Update).
struct WaitWhile {
    std::function<bool()> predicate;
    WaitWhile(std::function<bool()> condition) : predicate(std::move(condition)) {}
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
