// A game-wide notice with a payload: the building block of the event hub and of every class-level
// notice (a balance change, an achievement completed). Raisers and listeners only know the slot.
//
// A listener is a (receiver, handler) pair. The same pair may be added twice and is then called
// twice per raise; Unsubscribe removes the last matching pair added. A raise calls the list as it
// stood when the raise began: a listener added during a raise is first called at the next raise,
// and one removed during a raise is still called if it was not reached yet. Raises nest.
//
// The list is shared copy-on-write: a raise only holds a reference to the current list, and a
// change made while a raise holds it copies the list first. A raise with no change under it
// allocates nothing.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends the member function `handler` of `receiver`. The handler's parameters need only be
    /// callable with the payload (a `BigNumber` payload may be taken as `const BigNumber&`).
    template <class R, class C, class... P>
    requires std::derived_from<R, C> && std::is_invocable_v<void (C::*)(P...), C*, Args&...>
    void Subscribe(R* receiver, void (C::*handler)(P...)) {
        Listener listener;
        listener.owner = receiver;
        listener.target = static_cast<C*>(receiver);
        listener.call = &CallMember<C, void (C::*)(P...)>;
        StoreHandler(listener, handler);
        Edit().push_back(std::move(listener));
    }

    /// Removes the last added listener with this receiver and handler; does nothing if none.
    template <class R, class C, class... P>
    requires std::derived_from<R, C>
    void Unsubscribe(R* receiver, void (C::*handler)(P...)) {
        if (!list) return;
        Listener probe;
        probe.target = static_cast<C*>(receiver);
        probe.call = &CallMember<C, void (C::*)(P...)>;
        StoreHandler(probe, handler);
        for (std::size_t i = list->size(); i-- > 0;) {
            const Listener& l = (*list)[i];
            if (l.target == probe.target && l.call == probe.call &&
                std::memcmp(l.handler, probe.handler, kHandlerSize) == 0) {
                std::vector<Listener>& edited = Edit();
                edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    /// Appends a free function or lambda on behalf of `owner`, which later removes it (and every
    /// other listener it added here) with UnsubscribeAll.
    void Subscribe(const void* owner, std::function<void(Args...)> fn) {
        Listener listener;
        listener.owner = owner;
        listener.fn = std::make_shared<const std::function<void(Args...)>>(std::move(fn));
        Edit().push_back(std::move(listener));
    }

    /// Removes every listener added by `owner`, in either form.
    void UnsubscribeAll(const void* owner) {
        if (!list) return;
        auto owned = [owner](const Listener& l) { return l.owner == owner; };
        if (std::none_of(list->begin(), list->end(), owned)) return;
        std::erase_if(Edit(), owned);
    }

    /// Calls every listener, in subscription order, with the payload.
    void Raise(Args... args) {
        if (!list || list->empty()) return;
        // Holding the list keeps it unchanged (and alive) for this raise; edits copy it.
        std::shared_ptr<const std::vector<Listener>> snapshot = list;
        for (const Listener& l : *snapshot) {
            if (l.call) {
                l.call(l.target, l.handler, args...);
            } else {
                (*l.fn)(args...);
            }
        }
    }

    int ListenerCount() const { return list ? static_cast<int>(list->size()) : 0; }

private:
    // Large enough for any member-function pointer of the Itanium C++ ABI (pointer + adjustment).
    static constexpr std::size_t kHandlerSize = 2 * sizeof(void*);

    struct Listener {
        const void* owner = nullptr;
        void* target = nullptr;
        void (*call)(void*, const std::byte*, Args&...) = nullptr;
        alignas(void*) std::byte handler[kHandlerSize] = {};
        std::shared_ptr<const std::function<void(Args...)>> fn;
    };

    template <class M>
    static void StoreHandler(Listener& listener, M handler) {
        static_assert(sizeof(M) <= kHandlerSize && std::is_trivially_copyable_v<M>);
        std::memcpy(listener.handler, &handler, sizeof(M));
    }

    template <class C, class M>
    static void CallMember(void* target, const std::byte* handler, Args&... args) {
        M m;
        std::memcpy(&m, handler, sizeof(M));
        (static_cast<C*>(target)->*m)(args...);
    }

    // The list to change: copied first when a raise still holds the current one.
    std::vector<Listener>& Edit() {
        if (!list) {
            list = std::make_shared<std::vector<Listener>>();
        } else if (list.use_count() > 1) {
            list = std::make_shared<std::vector<Listener>>(*list);
        }
        return *list;
    }

    std::shared_ptr<std::vector<Listener>> list;
};
