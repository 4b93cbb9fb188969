// What the core loop asks of the worlds: which one the player is in (the stored balances and
// counters are kept per world), and to dress the table once the button's level is known. The
// world manager registers itself as Hook<IWorlds>.
#pragma once

#include "platform/engine/hook.h"

class IWorlds {
public:
    virtual ~IWorlds() = default;
    /// The current world's index.
    virtual int CurrentWorldIndex() const = 0;
    /// The button value upgrade is loaded: applies the world's look.
    virtual void Initialize() = 0;
};

/// The current world's index; 0 when there is no world manager.
inline int CurrentWorldId() {
    const IWorlds* worlds = Hook<IWorlds>::Get();
    return worlds != nullptr ? worlds->CurrentWorldIndex() : 0;
}
