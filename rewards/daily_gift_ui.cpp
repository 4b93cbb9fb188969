/*
 * Keeps a seven-day gift calendar in Prefs and pays its gifts. DailyGiftUI::Init builds the
 * buttons, decides whether a new week begins and sets the days up in order. A claim passes
 * CanClaim, moves idToBeClaimed on, then has the day's button store its mark and dates and pay
 * through DailyLoginManager. Two places hold the state: claimed marks are read from Prefs, while a
 * day's lock is worked out from the previous button's fields in memory. The daily reset and login
 * claim events redraw the marks.
 */
#include "rewards/daily_gift_ui.h"

#include "core/fair_clock.h"
#include "core/game_events_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "rewards/daily_login_manager.h"
#include "rewards/gift_icon.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>

namespace {

// Each key is a prefix followed by the day's index, so the first day's mark is
// "DAILY_LOGIN_CLAIMED_ID_0". These strings name saved progress: changing one makes the calendar
// forget what players have stored under it.
constexpr std::string_view kClaimedDayPrefix = "DAILY_LOGIN_CLAIMED_DAY_ID_";
constexpr std::string_view kRewardIdPrefix = "DAILY_LOGIN_REWARD_ID_";
constexpr std::string_view kClaimedPrefix = "DAILY_LOGIN_CLAIMED_ID_";
constexpr std::string_view kClaimedDatePrefix = "DAILY_LOGIN_CLAIMED_DATE_ID_";

int Today() {
    return FairClock::UtcNow().DayOfWeek();
}

/// Today's date as days since 1970-01-01 (UTC).
/// The stored day numbers (days since 1970) run from 0 to here; -1 is none.
constexpr int kLastDate = std::numeric_limits<int>::max();

int TodaysDate() {
    // Flooring to whole days gives one number from midnight to midnight UTC; any time on
    // 1970-01-02 gives 1.
    return static_cast<int>(std::chrono::floor<std::chrono::days>(FairClock::UtcNow().ToTimePoint())
                                .time_since_epoch()
                                .count());
}

void SetShown(Object* mark, bool shown) {
    if (mark != nullptr) mark->SetActive(shown);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// One day
//-------------------------------------------------------------------------------------------------

std::string DailyLoginButton::DAILY_GIFT_CLAIMED_DAY_ID_KEY(int id) {
    return fmt::format("{0}{1}", kClaimedDayPrefix, id);
}

std::string DailyLoginButton::DAILY_GIFT_REWARD_ID_KEY(int id) {
    return fmt::format("{0}{1}", kRewardIdPrefix, id);
}

std::string DailyLoginButton::DAILY_GIFT_CLAIMED_ID_KEY(int id) {
    return fmt::format("{0}{1}", kClaimedPrefix, id);
}

std::string DailyLoginButton::DAILY_GIFT_CLAIMED_DATE_ID_KEY(int id) {
    return fmt::format("{0}{1}", kClaimedDatePrefix, id);
}

bool DailyLoginButton::ClaimedToday(int weekday, int date) {
    // A stored date decides alone. The weekday counts only when there is no date, and then it
    // matches once a week: weekday 3 with date -1 passes as today on any Wednesday, while a date
    // seven days old does not.
    if (date >= 0) return date == TodaysDate();
    return weekday >= 0 && weekday == Today();
}

void DailyLoginButton::Init(int id, bool newWeek) {
    buttonId = id;
    // The keys go before anything is read, so the fields below load as -1 and the missing gift key
    // leads to a new draw.
    if (newWeek) {
        Prefs::DeleteKey(DAILY_GIFT_CLAIMED_DAY_ID_KEY(id));
        Prefs::DeleteKey(DAILY_GIFT_REWARD_ID_KEY(id));
        Prefs::DeleteKey(DAILY_GIFT_CLAIMED_ID_KEY(id));
        Prefs::DeleteKey(DAILY_GIFT_CLAIMED_DATE_ID_KEY(id));
    }
    // These fields must be loaded before the next day's Init runs, because its UpdateUI reads them
    // to decide its lock. That is why the days are set up in ascending order.
    claimedDay = GetClaimedDay();
    claimedDate = GetClaimedDate();
    const DailyLoginManager* manager = DailyLoginManager::Instance();
    reward = nullptr;
    if (manager != nullptr && Prefs::HasKey(DAILY_GIFT_REWARD_ID_KEY(id)))
        reward = manager->GetRewardById(id, Prefs::GetInt(DAILY_GIFT_REWARD_ID_KEY(id), 0));
    // A stored gift the data no longer holds is drawn again.
    if (manager != nullptr && reward == nullptr) {
        int drawn = -1;
        reward = manager->GetNewReward(id, drawn);
        // Storing the drawn id makes the next start find the same gift through GetRewardById
        // instead of drawing another.
        if (reward != nullptr) Prefs::SetInt(DAILY_GIFT_REWARD_ID_KEY(id), drawn);
    }
    UpdateUI();
    if (reward != nullptr) {
        if (view.rewardText != nullptr) {
            view.rewardText->text = "<sprite=0>";
            view.rewardText->spriteSet = GiftIcon(*reward);
        }
        if (view.rewardCountText != nullptr)
            view.rewardCountText->text = fmt::format("x{0}", reward->amountToSpawn.ToString());
    }
}

void DailyLoginButton::UpdateUI() {
    if (view.dayText != nullptr)
        view.dayText->text = Localization::Get(fmt::format("daily_login_day_{}", buttonId + 1));
    // Before day 1 stands yesterday's claim.
    bool previousClaimed = true;
    // These two defaults leave the first day unlocked, as it has no button before it.
    bool previousToday = false;
    if (buttonId > 0) {
        previousClaimed = owner.GetPreviousClaimStatus(buttonId - 1);
        const DailyLoginButton& previous = *owner.buttons[static_cast<size_t>(buttonId - 1)];
        previousToday = ClaimedToday(previous.claimedDay, previous.claimedDate);
    }
    // A day opens when the one before it is claimed, but not today. With day 2 claimed on Monday,
    // day 3 stays locked through Monday and can open on Tuesday.
    lockedShown = !(previousClaimed && !previousToday);
    claimedShown = GetClaimStatus();
    // The tick replaces the padlock on screen only; lockedShown keeps its own answer, which
    // CanClaim reads.
    SetShown(view.locked, lockedShown && !claimedShown);
    SetShown(view.claimed, claimedShown);
}

bool DailyLoginButton::GetClaimStatus() const {
    return Prefs::GetFlag(DAILY_GIFT_CLAIMED_ID_KEY(buttonId));
}

int DailyLoginButton::GetClaimedDay() const {
    // Weekdays run from 0 to 6, and -1 stands for no claim, which is why the range starts below
    // zero.
    return Prefs::GetIntIn(DAILY_GIFT_CLAIMED_DAY_ID_KEY(buttonId), -1, 6, -1);
}

int DailyLoginButton::GetClaimedDate() const {
    return Prefs::GetIntIn(DAILY_GIFT_CLAIMED_DATE_ID_KEY(buttonId), -1, kLastDate, -1);
}

void DailyLoginButton::ClaimReward() {
    Claim(1.0);
}

void DailyLoginButton::ClaimRewardWithMultiplier() {
    Claim(owner.AdMultiplier());
}

void DailyLoginButton::Claim(double multiplier) {
    // The claim is stored before the gift is paid; without a manager or a gift the method ends
    // after storing.
    Prefs::SetInt(DAILY_GIFT_CLAIMED_ID_KEY(buttonId), 1);
    // The day is kept on the button too, so that the next day stays locked until tomorrow.
    claimedDay = Today();
    claimedDate = TodaysDate();
    Prefs::SetInt(DAILY_GIFT_CLAIMED_DAY_ID_KEY(buttonId), claimedDay);
    Prefs::SetInt(DAILY_GIFT_CLAIMED_DATE_ID_KEY(buttonId), claimedDate);
    DailyLoginManager* manager = DailyLoginManager::Instance();
    if (manager == nullptr || reward == nullptr) return;
    // The gift is copied because `reward` points to the manager's constant data. The factor
    // touches this payout alone: an amount of 50 claimed with factor 3 pays 150, and the card goes
    // on showing 50.
    FreeGiftRewardData paid = *reward;
    paid.amountToSpawn = paid.amountToSpawn * multiplier;
    manager->GiveReward(paid);
}

//-------------------------------------------------------------------------------------------------
// The window
//-------------------------------------------------------------------------------------------------

void DailyGiftUI::Awake() {
    // With KeepFirst a second window fails to register and leaves here, so it does not subscribe
    // to the events.
    if (!Singleton<DailyGiftUI>::Register(this, SingletonPolicy::KeepFirst)) return;
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Subscribe(this, &DailyGiftUI::UpdateAll);
        hub->OnDailyLoginClaimed.Subscribe(this, &DailyGiftUI::UpdateAll);
    }
}

void DailyGiftUI::OnDestroy() {
    // The hub would otherwise keep calling UpdateAll on a destroyed window.
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.UnsubscribeAll(this);
        hub->OnDailyLoginClaimed.UnsubscribeAll(this);
    }
}

void DailyGiftUI::Init() {
    // A second call would append seven more buttons and break the rule that a button's index is
    // its day.
    if (!buttons.empty()) return;
    idToBeClaimed = Prefs::GetIntIn(DAILY_ID_TO_BE_CLAIMED, 0, kDays - 1, 0);
    for (int day = 0; day < kDays; ++day) {
        const ButtonTemplate& prefab = day == kDays - 1 ? lastButtonPrefab : buttonPrefab;
        DailyLoginButtonView view;
        // Without a template or a panel the view keeps its null parts; the day still works, since
        // drawing skips null parts.
        if (prefab && panel != nullptr) view = prefab(panel, day);
        buttons.push_back(std::make_unique<DailyLoginButton>(*this, view));
    }
    // The last day claimed on an earlier day starts a new week.
    bool newWeek = false;
    // Day 7 claimed on Saturday keeps its ticks for the rest of Saturday, and a start on Sunday
    // clears the week. A claimed seventh day beside a first day with no stored weekday also starts
    // over. idToBeClaimed needs no reset here, because claiming the seventh day already wrapped it
    // to 0.
    if (GetPreviousClaimedDay(kDays - 1) != -1)
        newWeek = !ClaimedOnToday(kDays - 1) || GetPreviousClaimedDay(0) == -1;
    for (int day = 0; day < kDays; ++day)
        buttons[static_cast<size_t>(day)]->Init(day, newWeek);

    // Asked after the days are set up, because a new week has by then cleared the old claims.
    if (!GiftDue()) return;
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->ShowDailyLoginWindow();
}

bool DailyGiftUI::GiftDue() const {
    // Before day 0 stands the seventh day, index 6. For a new player, or right after a new week,
    // both 0 and 6 hold -1 and the gift is due. Once day 0 is claimed today, idToBeClaimed is 1,
    // previous is 0, and nothing is due.
    const int previous = idToBeClaimed == 0 ? kDays - 1 : idToBeClaimed - 1;
    if (GetPreviousClaimedDay(previous) == -1 && GetPreviousClaimedDay(idToBeClaimed) == -1)
        return true;
    return !ClaimedOnToday(previous);
}

bool DailyGiftUI::CanClaim() const {
    // The size check also covers calls made before Init, while there are no buttons.
    if (idToBeClaimed < 0 || idToBeClaimed >= static_cast<int>(buttons.size())) return false;
    const DailyLoginButton& day = *buttons[static_cast<size_t>(idToBeClaimed)];
    // lockedShown is as fresh as the last UpdateUI, so after midnight the next day opens only when
    // the marks have been redrawn.
    return !day.lockedShown && !day.GetClaimStatus();
}

void DailyGiftUI::ClaimDay() {
    if (!CanClaim()) return;
    // The button is picked before Advance moves idToBeClaimed; in the other order the following
    // day's gift would be paid.
    DailyLoginButton& day = *buttons[static_cast<size_t>(idToBeClaimed)];
    Advance();
    day.ClaimReward();
}

void DailyGiftUI::ClaimDayWithMultiplier() {
    if (!CanClaim()) return;
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    // Nothing is stored or advanced until the callback runs, so the day stays claimable while the
    // video plays. The callback keeps the index from the tap: if day 2 was claimed plainly
    // meanwhile, idToBeClaimed is 3 and the callback does nothing.
    ads->ShowRewardVideo(
        [this, day = idToBeClaimed] {
            // The video may end after something else claimed the day.
            if (day != idToBeClaimed || !CanClaim()) return;
            DailyLoginButton& button = *buttons[static_cast<size_t>(day)];
            Advance();
            button.ClaimRewardWithMultiplier();
        },
        "Daily Login");
}

void DailyGiftUI::Advance() {
    // After the last day 6 + 1 = 7 wraps to 0, the first day of the next week.
    idToBeClaimed = (idToBeClaimed + 1) % kDays;
    Prefs::SetInt(DAILY_ID_TO_BE_CLAIMED, idToBeClaimed);
}

bool DailyGiftUI::GetPreviousClaimStatus(int id) const {
    return Prefs::GetFlag(DailyLoginButton::DAILY_GIFT_CLAIMED_ID_KEY(id));
}

int DailyGiftUI::GetPreviousClaimedDay(int id) const {
    // Read from Prefs and not from the button, because Init asks before the buttons have loaded
    // their fields.
    return Prefs::GetIntIn(DailyLoginButton::DAILY_GIFT_CLAIMED_DAY_ID_KEY(id), -1, 6, -1);
}

bool DailyGiftUI::ClaimedOnToday(int id) const {
    return DailyLoginButton::ClaimedToday(
        GetPreviousClaimedDay(id),
        Prefs::GetIntIn(DailyLoginButton::DAILY_GIFT_CLAIMED_DATE_ID_KEY(id), -1, kLastDate, -1));
}

void DailyGiftUI::UpdateAll() {
    // Refreshes day labels and marks only. Gifts are drawn and a new week is begun in Init alone,
    // so a reset at midnight does not clear a finished calendar.
    for (const std::unique_ptr<DailyLoginButton>& button : buttons)
        button->UpdateUI();
}
