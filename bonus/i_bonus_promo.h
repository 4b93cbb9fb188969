// What the arcade asks of the clock about the daily bonus; the time manager registers itself as
// Hook<IBonusPromo>.
#pragma once

class IBonusPromo {
public:
    virtual ~IBonusPromo() = default;
    /// Whether the daily bonus is still to be played today (when not, the daily-bonus window
    /// closes and its button shows its come-back look).
    virtual bool CheckForBonusPromo() = 0;
};
