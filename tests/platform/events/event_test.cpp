#include "platform/events/event.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Counts heap allocations so the raise path can be checked for staying allocation-free.
namespace {
int allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Listener {
    explicit Listener(std::string name, std::string* log) : name(std::move(name)), log(log) {}
    void OnPing() { *log += name; }
    void OnOther() { *log += name + "'"; }
    void OnAmount(int amount) { *log += name + std::to_string(amount); }
    void OnAmountByRef(const int& amount) { *log += name + "&" + std::to_string(amount); }

    std::string name;
    std::string* log;
};

TEST(Event, CallsInOrderWithDuplicatesAndRemovesTheLastMatch) {
    std::string log;
    Listener a("a", &log), b("b", &log);
    Event<> ping;
    ping.Raise();  // no listeners: nothing happens
    ping.Subscribe(&a, &Listener::OnPing);
    ping.Subscribe(&b, &Listener::OnPing);
    ping.Subscribe(&a, &Listener::OnPing);
    ping.Raise();
    EXPECT_EQ(log, "aba");

    // The later "a" goes; removing the earlier one would have left "ba".
    ping.Unsubscribe(&a, &Listener::OnPing);
    log.clear();
    ping.Raise();
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(ping.ListenerCount(), 2);
}

TEST(Event, UnsubscribeMatchesBothReceiverAndHandler) {
    std::string log;
    Listener a("a", &log), b("b", &log), c("c", &log);
    Event<> ping;
    ping.Subscribe(&a, &Listener::OnPing);
    ping.Subscribe(&b, &Listener::OnOther);

    ping.Unsubscribe(&a, &Listener::OnOther);  // right receiver, wrong handler
    ping.Unsubscribe(&b, &Listener::OnPing);   // right handler, wrong receiver
    ping.Unsubscribe(&c, &Listener::OnPing);   // never added
    ping.Raise();
    EXPECT_EQ(log, "ab'");

    ping.Unsubscribe(&b, &Listener::OnOther);
    ping.Unsubscribe(&a, &Listener::OnPing);
    ping.Unsubscribe(&a, &Listener::OnPing);  // already gone
    EXPECT_EQ(ping.ListenerCount(), 0);
    log.clear();
    ping.Raise();
    EXPECT_EQ(log, "");
}

TEST(Event, PassesThePayloadToHandlersByValueOrReference) {
    std::string log;
    Listener a("a", &log);
    Event<int> amount;
    amount.Subscribe(&a, &Listener::OnAmount);
    amount.Subscribe(&a, &Listener::OnAmountByRef);
    amount.Raise(7);
    EXPECT_EQ(log, "a7a&7");
    amount.Unsubscribe(&a, &Listener::OnAmountByRef);
    EXPECT_EQ(amount.ListenerCount(), 1);
}

// A receiver whose handler edits the slot it is being called from.
struct Editor {
    Event<>* slot = nullptr;
    Listener* other = nullptr;
    std::string* log = nullptr;
    bool addOther = false;
    bool removeOther = false;
    void OnPing() {
        *log += "e";
        if (addOther) slot->Subscribe(other, &Listener::OnPing);
        if (removeOther) slot->Unsubscribe(other, &Listener::OnPing);
        if (removeOther) slot->Unsubscribe(this, &Editor::OnPing);
    }
};

TEST(Event, ARaiseCallsTheListAsItStoodWhenItBegan) {
    std::string log;
    Listener b("b", &log);
    Event<> ping;

    Editor adder{&ping, &b, &log, true, false};
    ping.Subscribe(&adder, &Editor::OnPing);
    ping.Raise();
    EXPECT_EQ(log, "e") << "added during the raise: first called next time";
    log.clear();
    ping.Unsubscribe(&adder, &Editor::OnPing);
    ping.Raise();
    EXPECT_EQ(log, "b");

    // Removes "b" (not yet reached) and itself: both still run in this raise, neither after.
    Editor remover{&ping, &b, &log, false, true};
    ping.Unsubscribe(&b, &Listener::OnPing);
    ping.Subscribe(&remover, &Editor::OnPing);
    ping.Subscribe(&b, &Listener::OnPing);
    log.clear();
    ping.Raise();
    EXPECT_EQ(log, "eb");
    log.clear();
    ping.Raise();
    EXPECT_EQ(log, "");
}

// Raises the slot again from inside its own handler, adding a listener on the way down.
struct Nester {
    Event<int>* slot = nullptr;
    Listener* late = nullptr;
    std::string* log = nullptr;
    void OnDepth(int depth) {
        *log += "(" + std::to_string(depth);
        if (depth == 1) slot->Subscribe(late, &Listener::OnAmount);
        if (depth < 3) slot->Raise(depth + 1);
        *log += ")";
    }
};

TEST(Event, RaisesNestAndEachSeesTheListAtItsOwnStart) {
    std::string log;
    Listener late("L", &log);
    Event<int> depth;
    Nester nester{&depth, &late, &log};
    depth.Subscribe(&nester, &Nester::OnDepth);
    depth.Raise(1);
    // The outer raise never calls "L"; the nested ones, which began after it was added, do.
    EXPECT_EQ(log, "(1(2(3)L3)L2)");
}

struct Base {
    virtual ~Base() = default;
    virtual void OnPing() { log += "base"; }
    std::string log;
};
// Listed first and polymorphic, so the Base part of a Derived sits at an offset.
struct Other {
    virtual ~Other() = default;
    int padding = 0;
};
struct Derived : Other, Base {
    void OnPing() override { log += "derived"; }
};

TEST(Event, ReceiverMayBeADerivedObjectWithAVirtualHandler) {
    Derived d;
    Event<> ping;
    ASSERT_NE(static_cast<void*>(&d), static_cast<void*>(static_cast<Base*>(&d)));
    ping.Subscribe(&d, &Base::OnPing);
    ping.Raise();
    EXPECT_EQ(d.log, "derived");
    ping.Unsubscribe(static_cast<Base*>(&d), &Base::OnPing);
    EXPECT_EQ(ping.ListenerCount(), 0);
}

TEST(Event, FunctionListenersAreRemovedWithEverythingTheirOwnerAdded) {
    std::string log;
    Listener a("a", &log), b("b", &log);
    Event<int> amount;
    amount.Subscribe(&a, [&log](int n) { log += "fa" + std::to_string(n); });
    amount.Subscribe(&b, &Listener::OnAmount);
    amount.Subscribe(&a, &Listener::OnAmount);
    amount.Raise(2);
    EXPECT_EQ(log, "fa2b2a2");

    amount.UnsubscribeAll(&a);
    log.clear();
    amount.Raise(3);
    EXPECT_EQ(log, "b3");
}

TEST(Event, RaiseAllocatesNothingWhenTheListIsLeftAlone) {
    std::string log;
    log.reserve(64);
    Listener a("a", &log);
    Event<int> amount;
    amount.Subscribe(&a, &Listener::OnAmount);
    amount.Subscribe(&a, [](int) {});
    amount.Raise(1);
    log.clear();

    const int before = allocations;
    amount.Raise(2);
    amount.Raise(3);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(log, "a2a3");
}

}  // namespace
