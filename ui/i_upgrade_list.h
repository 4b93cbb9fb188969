// The upgrades as the upgrades window lists them, one row each. The upgrade manager registers
// itself as Hook<IUpgradeList>; without it the window has no rows.
#pragma once

#include <vector>

class Upgrade;

class IUpgradeList {
public:
    virtual ~IUpgradeList() = default;
    /// Whether the list is built (the upgrade manager builds it when first initialised).
    virtual bool UpgradesListed() const = 0;
    /// The gold-bought upgrades in the window's order.
    virtual std::vector<Upgrade*> UpgradesInPanelOrder() const = 0;
};
