// The upgrades as the upgrades window lists them, one row each, with the free offer and the
// push value it shows. The upgrade manager registers
// itself as Hook<IUpgradeList>; without it the window has no rows.
#pragma once

#include "core/big_number.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"

#include <vector>

class Upgrade;

class IUpgradeList {
public:
    /// The upgrade now offered for free after a rewarded ad changed (nullptr: none).
    static inline WorldEvent<Upgrade*> OnFreeBuyUpgradeChanged;

    virtual ~IUpgradeList() = default;
    /// Whether the list is built (the upgrade manager builds it when first initialised).
    virtual bool UpgradesListed() const = 0;
    /// The gold-bought upgrades in the window's order.
    virtual std::vector<Upgrade*> UpgradesInPanelOrder() const = 0;
    /// The upgrade offered for free now, or nullptr.
    virtual Upgrade* FreeBuyUpgrade() const = 0;
    /// The gold value of one push in `worldId`.
    virtual BigNumber GetPushValueForWorld(int worldId) const = 0;
};
