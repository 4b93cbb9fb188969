// One implementation of an interface, registered in the running world like a singleton. A low
// part of the game declares the interface it needs and calls through Hook<I>::Get(); the higher
// manager that implements it registers itself in its Awake. The registration ends when that
// component is destroyed and when the world is torn down, so nothing depends on start order and
// a fresh world starts with an empty hook.
#pragma once

#include "platform/engine/singleton.h"

#include <type_traits>

template <class I>
struct Hook {
    /// The registered implementation, or nullptr (the caller then does nothing).
    static I* Get() { return dynamic_cast<I*>(SingletonRegistry::Get(Slot())); }

    /// Registers `implementation` (a component that implements I), replacing any earlier one.
    template <class T>
    static void Register(T* implementation) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<I, T>,
                      "a hook is a component that implements the interface");
        if (implementation == nullptr) return;
        implementation->registeredSingleton = true;
        SingletonRegistry::Set(Slot(), implementation);
    }

    /// Ends the registration of `implementation` (nothing when another one is registered).
    static void Unregister(const I* implementation) {
        if (implementation != nullptr && Get() == implementation)
            SingletonRegistry::Set(Slot(), nullptr);
    }

private:
    static int Slot() {
        static const int slot = SingletonRegistry::NewSlot();
        return slot;
    }
};
