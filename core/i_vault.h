// Where looted coins fly while a vault stands on the table. The vault manager registers itself as
// Hook<IVault>; without it coins fly to the balance.
#pragma once

#include <glm/vec3.hpp>

class IVault {
public:
    virtual ~IVault() = default;
    /// Whether a vault stands on the table (looted coins then fly into it).
    virtual bool HasVault() const = 0;
    /// The world point looted coins fly to while a vault stands.
    virtual glm::vec3 CoinTargetPos() const = 0;
};
