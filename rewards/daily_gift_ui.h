// The daily login window: seven day buttons, one gift each, of which one can be claimed per
// calendar day, plainly or multiplied by watching a rewarded video. A day unlocks once the day
// before it was claimed on another weekday; after the seventh day, the next start on a later
// weekday clears the calendar and draws new gifts. Weekdays are those of universal time.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DailyGiftUI;
class Object;
class Text;
struct FreeGiftRewardData;

/// The look of one day button, as its template builds it (every part optional).
struct DailyLoginButtonView {
    Object* root = nullptr;
    Text* dayText = nullptr;
    Text* rewardText = nullptr;
    Text* rewardCountText = nullptr;
    Object* locked = nullptr;
    Object* claimed = nullptr;
};

/// One day of the calendar.
class DailyLoginButton {
public:
    DailyLoginButton(DailyGiftUI& owner, DailyLoginButtonView view) : view(view), owner(owner) {}

    static std::string DAILY_GIFT_CLAIMED_DAY_ID_KEY(int id);
    static std::string DAILY_GIFT_REWARD_ID_KEY(int id);
    static std::string DAILY_GIFT_CLAIMED_ID_KEY(int id);
    /// The calendar date of the claim as days since 1970-01-01 (UTC), beside its weekday, so that
    /// a claim a week ago is not taken for one today.
    static std::string DAILY_GIFT_CLAIMED_DATE_ID_KEY(int id);
    /// Whether a claim stored as `weekday` and `date` (days since 1970, -1 when only the weekday
    /// was kept) was made today.
    static bool ClaimedToday(int weekday, int date);

    DailyLoginButtonView view;
    int buttonId = 0;
    /// Weekday of the last claim (0 = Sunday), -1 when none.
    int claimedDay = -1;
    /// Date of the last claim (days since 1970), -1 when none.
    int claimedDate = -1;
    const FreeGiftRewardData* reward = nullptr;
    /// What the marks show (kept for the views and the checks).
    bool lockedShown = true;
    bool claimedShown = false;

    /// Sets the day up; a new week forgets its claim and its gift first.
    void Init(int id, bool newWeek);
    void UpdateUI();
    /// Stores the claim under today's weekday and pays the gift.
    void ClaimReward();
    /// Like ClaimReward, with the gift's amount multiplied by the window's ad multiplier.
    void ClaimRewardWithMultiplier();
    /// Whether the day is claimed (its stored mark).
    bool GetClaimStatus() const;
    /// The stored weekday of the claim, -1 when none.
    int GetClaimedDay() const;
    /// The stored date of the claim (days since 1970), -1 when none.
    int GetClaimedDate() const;

private:
    void Claim(double multiplier);

    DailyGiftUI& owner;
};

class DailyGiftUI : public Behaviour {
public:
    static DailyGiftUI* Instance() { return Singleton<DailyGiftUI>::Get(); }

    /// The day whose gift the claim buttons take next, 0 to 6.
    static constexpr std::string_view DAILY_ID_TO_BE_CLAIMED = "DAILY_ID_TO_BE_CLAIMED";
    static constexpr int kDays = 7;

    /// Factor of the claim with a video.
    float adMultiplier = 3.0f;
    /// Builds the look of day `day` under `panel`: days 1 to 6, and day 7.
    using ButtonTemplate = std::function<DailyLoginButtonView(Object* panel, int day)>;
    ButtonTemplate buttonPrefab;
    ButtonTemplate lastButtonPrefab;
    Object* panel = nullptr;
    int idToBeClaimed = 0;
    std::vector<std::unique_ptr<DailyLoginButton>> buttons;

    float AdMultiplier() const { return adMultiplier; }

    void Awake() override;
    void OnDestroy() override;

    /// Lays out the seven days and opens the window when a gift is due; once per scene.
    void Init();
    /// Claims the next day plainly (nothing while it is locked or claimed).
    void ClaimDay();
    /// Claims the next day multiplied, after a rewarded video.
    void ClaimDayWithMultiplier();
    /// Whether the calendar opens at start: nothing claimed yet, or the last claim was on
    /// another day.
    bool GiftDue() const;
    /// Whether the next day can be claimed now.
    bool CanClaim() const;
    bool GetPreviousClaimStatus(int id) const;
    int GetPreviousClaimedDay(int id) const;
    /// Whether day `id` was claimed today (by its stored date, or its weekday when only that was
    /// kept).
    bool ClaimedOnToday(int id) const;

private:
    void UpdateAll();
    void Advance();
};
