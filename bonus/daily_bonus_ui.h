// The invitation window of one bonus level (the daily rhythm bonus, the piggy bank, the flappy
// coin): a hype text with the least reward and a start control. Built with the bonus level
// entry; until then the window shows what the scene gave it.
#pragma once

#include "platform/engine/behaviour.h"
#include "ui/i_bonus_invitation.h"

class DailyBonusUI : public Behaviour, public IBonusInvitation {
public:
    /// Rewrites the window for an opening from the arcade (free start) or from a promotion.
    void UpdateStatus(bool comingFromArcade) override { (void)comingFromArcade; }
};
