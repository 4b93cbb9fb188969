// What the wallet asks of the piggy bank when it drops coins into it; the piggy bank registers
// itself as Hook<IPiggyDeposit>.
#pragma once

#include "platform/pool/pool.h"

class IPiggyDeposit {
public:
    virtual ~IPiggyDeposit() = default;
    /// The landing effect of deposited coins while the piggy-bank area is shown.
    virtual const ObjectTemplate& DepositEffect() const = 0;
};
