// The free-gift window as the ad series sees it. The window registers itself as
// Hook<IFreeGiftDisplay>; without it the series runs unseen.
#pragma once

class IFreeGiftDisplay {
public:
    virtual ~IFreeGiftDisplay() = default;
    /// Lays out one gift button per ad of the series, with arrows between them.
    virtual void Init(int numberOfAdsToWatch) = 0;
};
