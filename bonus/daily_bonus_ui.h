// The invitation window of one bonus level (the daily rhythm bonus, the piggy bank, the flappy
// coin): a hype text with the least reward the level pays and a start control. Opened from the
// arcade the level starts at once (and never costs a video); opened by a promotion, the daily
// bonus and the flappy coin cost a rewarded video first, the piggy bank never does.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "ui/i_bonus_invitation.h"

#include <string>

class Text;

/// Which level an invitation leads to.
enum class BonusType {
    Rhythm = 0,
    Pig = 1,
    FlappyCoin = 2,
};

class DailyBonusUI : public Behaviour, public IBonusInvitation {
public:
    /// The placement of the video that starts a level from a promotion.
    static constexpr const char* kVideoPlacement = "Bonus Level";

    Text* hypeDescription = nullptr;
    Text* buttonText = nullptr;
    /// The hype text is prefix + least reward + postfix; the start control reads one of the two
    /// button phrases.
    std::string hypeTextPrefix_Phrase = "bonus_hype_prefix";
    std::string hypeTextPostfix_Phrase = "bonus_hype_postfix";
    std::string buttonTextFromArcade_Phrase = "bonus_play";
    std::string buttonTextNotFromArcade_Phrase = "bonus_play_with_ad";
    BonusType bonusType = BonusType::Pig;
    /// Opened from the arcade (or the pig's window): the level starts without a video.
    bool comingFromArcade = false;

    /// The least reward the level can give: 10000 push values (rhythm), twice the pig's target,
    /// the flappy coin's reward at score 0.
    static BigNumber LeastReward(BonusType type);

    /// Writes the hype text.
    void OnEnable() override;
    /// The window was opened: from the arcade the level starts at once.
    void UpdateStatus(bool comingFromArcade) override;
    /// The start control: the level, at once or after a rewarded video.
    void StartBonusLevel();

private:
    void StartLevel();
    void WriteButton();
};
