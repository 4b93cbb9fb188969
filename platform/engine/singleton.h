// The one live instance of a manager class, registered at its creation in the running world.
// The registration ends when that instance's object (or the instance) is destroyed and when the
// world is torn down, so worlds built one after another never see each other's managers.
#pragma once

#include "platform/engine/object.h"
#include "platform/log/log.h"

#include <string>
#include <string_view>
#include <type_traits>

/// What registering a second instance does.
enum class SingletonPolicy {
    KeepFirst,    // the first stays registered; the second lives on, unregistered
    Overwrite,    // the second replaces the first
    LogError,     // logs the given error line; the first stays registered
    DestroySelf,  // the second instance's object is destroyed
};

// Registration slots of the running world, one per singleton class.
struct SingletonRegistry {
    static int NewSlot();
    static Component* Get(int slot);
    static void Set(int slot, Component* instance);
};

template <class T>
struct Singleton {
    /// The registered instance, or nullptr.
    static T* Get() { return static_cast<T*>(SingletonRegistry::Get(Slot())); }

    /// Registers `instance` (true) unless the policy keeps another one (false).
    static bool Register(T* instance, SingletonPolicy policy,
                         std::string_view duplicateErrorLine = {}) {
        static_assert(std::is_base_of_v<Component, T>, "a singleton is a component");
        if (instance == nullptr) return false;
        T* current = Get();
        if (current != nullptr && current != instance) {
            switch (policy) {
                case SingletonPolicy::KeepFirst:
                    return false;
                case SingletonPolicy::LogError:
                    if (!duplicateErrorLine.empty()) Log::Error(duplicateErrorLine);
                    return false;
                case SingletonPolicy::DestroySelf:
                    Object::Destroy(instance->gameObject());
                    return false;
                case SingletonPolicy::Overwrite:
                    break;
            }
        }
        instance->registeredSingleton = true;
        SingletonRegistry::Set(Slot(), instance);
        return true;
    }

    /// Ends the registration of `instance` (nothing when another one is registered).
    static void Unregister(T* instance) {
        if (instance != nullptr && Get() == instance) SingletonRegistry::Set(Slot(), nullptr);
    }

    /// The registered instance; else the first live T in the scene (which becomes registered);
    /// else nullptr after the error line "Instance not found! Name: " + className.
    static T* Find(std::string_view className) {
        if (T* current = Get()) return current;
        if (T* found = Object::FindObjectOfType<T>()) {
            Register(found, SingletonPolicy::KeepFirst);
            return found;
        }
        Log::Error("Instance not found! Name: " + std::string(className));
        return nullptr;
    }

private:
    static int Slot() {
        static const int slot = SingletonRegistry::NewSlot();
        return slot;
    }
};
