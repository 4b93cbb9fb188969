// The content of a bonus level's invitation window, found below the window by the window manager.
#pragma once

class IBonusInvitation {
public:
    virtual ~IBonusInvitation() = default;
    /// Rewrites the window for an opening from the arcade (free start) or from a promotion.
    virtual void UpdateStatus(bool comingFromArcade) = 0;
};
