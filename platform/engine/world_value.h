// Class-level state that belongs to the running world. A manager's static flag, counter or
// notice is declared as `static inline WorldValue<bool> WatchingAd{false};` (or
// `static inline WorldEvent<> OnChanged;`) and reads, writes and subscribes as before, but each
// world keeps its own copy, made from the default on first use and dropped with the world: a
// fresh world starts clean and no test resets it by hand.
#pragma once

#include "platform/engine/world.h"
#include "platform/events/event.h"

#include <memory>
#include <unordered_map>
#include <utility>

/// The per-world copies of every WorldValue and WorldEvent, keyed by the static's address.
class WorldValues {
public:
    /// The copy kept for `key`, made from `initial` (none: a default one) on first use.
    template <class T, class... Initial>
    T& Get(const void* key, const Initial&... initial) {
        std::unique_ptr<Slot>& slot = slots[key];
        if (!slot) slot = std::make_unique<Holder<T>>(initial...);
        return static_cast<Holder<T>&>(*slot).value;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder : Slot {
        template <class... Initial>
        explicit Holder(const Initial&... initial) : value(initial...) {}
        T value;
    };
    std::unordered_map<const void*, std::unique_ptr<Slot>> slots;
};

template <class T>
class WorldValue {
public:
    explicit WorldValue(T initial) : initial(initial), detached(std::move(initial)) {}
    WorldValue(const WorldValue&) = delete;
    WorldValue& operator=(const WorldValue&) = delete;

    /// The running world's value (the default until it is set in that world). Without a world,
    /// one value outside every world.
    T& Get() const {
        World* world = World::Current();
        return world != nullptr ? world->Service<WorldValues>().Get<T>(this, initial) : detached;
    }
    operator const T&() const { return Get(); }
    WorldValue& operator=(T value) {
        Get() = std::move(value);
        return *this;
    }
    WorldValue& operator++() {
        ++Get();
        return *this;
    }
    WorldValue& operator+=(const T& value) {
        Get() += value;
        return *this;
    }
    friend bool operator==(const WorldValue& a, const T& b) { return a.Get() == b; }

private:
    const T initial;
    mutable T detached;
};

/// A class-level notice whose listeners belong to the running world.
template <class... Args>
class WorldEvent {
public:
    WorldEvent() = default;
    WorldEvent(const WorldEvent&) = delete;
    WorldEvent& operator=(const WorldEvent&) = delete;

    /// The running world's listeners; without a world, one list outside every world.
    Event<Args...>& Get() const {
        World* world = World::Current();
        return world != nullptr ? world->Service<WorldValues>().Get<Event<Args...>>(this)
                                : detached;
    }

    template <class... A>
    void Subscribe(A&&... a) {
        Get().Subscribe(std::forward<A>(a)...);
    }
    template <class... A>
    void Unsubscribe(A&&... a) {
        Get().Unsubscribe(std::forward<A>(a)...);
    }
    void UnsubscribeAll(const void* owner) { Get().UnsubscribeAll(owner); }
    void Raise(Args... args) { Get().Raise(args...); }
    int ListenerCount() const { return Get().ListenerCount(); }

private:
    mutable Event<Args...> detached;
};
