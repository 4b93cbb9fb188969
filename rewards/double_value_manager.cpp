/*
 * Turns one stored end time into a stackable bonus period. What is left is worked out from that
 * end time and FairClock on demand, so no counter has to be kept in step. AdButton asks for a
 * rewarded video, its callback reaches AddInterval, and that moves the end time, stores it and
 * refreshes the displays. Countdown repeats the refresh each second while time is left, and Update
 * animates the income text. The display pointers have to be set before Awake, which fills in the
 * fixed texts once.
 */
#include "rewards/double_value_manager.h"

#include "core/fair_clock.h"
#include "core/ppfs.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/boost_manager.h"
#include "rewards/i_reward_ad_onboarding.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The product is taken in double and cut to whole milliseconds: 10 minutes give 600000, 0.5 give
// 30000.
std::chrono::milliseconds Minutes(float minutes) {
    return std::chrono::milliseconds(static_cast<long long>(minutes * 60000.0));
}

}  // namespace

void DoubleValueManager::Awake() {
    if (Singleton<DoubleValueManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IDoubleValue>::Register(this);
    endTime = PPFS::GetDateTime(BOOST_END_TIME_KEY);
    // A stored end further out than the most one can stack comes from a wrong clock or a
    // damaged store: the timer keeps the most.
    const DateTime latest = FairClock::UtcNow() + Minutes(maxMinutes);
    if (endTime > latest) {
        Log::Error(
            "DoubleValueManager: stored end time {} lies past the most of {} minutes; "
            "using {}",
            endTime.ToString(), maxMinutes, latest.ToString());
        // The cut value is stored as well, so the next start doesn't find the same bad end time.
        // With a most of 40 minutes, an end three hours ahead becomes one 40 minutes ahead.
        endTime = latest;
        PPFS::SetDateTime(BOOST_END_TIME_KEY, endTime);
    }
    if (hypeDescription != nullptr)
        hypeDescription->text =
            FormatPhrase(Localization::Get(hypeDescription_phrase,
                                           "Every coin counts twice!\nStack up to {0} minutes."),
                         maxMinutes);
    if (buttonText != nullptr)
        buttonText->text =
            FormatPhrase(Localization::Get(addMinutes_phrase, "+{0} min"), minutesPerAd);
    if (incomeText != nullptr) incomeText->fontSize = minFontSize;
    UpdateUI();
    StartRoutine(Countdown());
    HideWindow();
}

bool DoubleValueManager::HasDoubleValue() const {
    const BoostManager* boosts = BoostManager::Active();
    return TimerRunning() || (boosts != nullptr && boosts->DoubleCoinValue);
}

bool DoubleValueManager::TimerRunning() const {
    // The exact end moment still counts as running, although SecondsLeft is already 0 then.
    return endTime >= FairClock::UtcNow();
}

double DoubleValueManager::SecondsLeft() const {
    const auto left = endTime - FairClock::UtcNow();
    return left.count() > 0 ? static_cast<double>(left.count()) / 1000.0 : 0.0;
}

bool DoubleValueManager::CanAddInterval() const {
    // With 10 minutes per ad and a most of 40, an ad fits at 30 minutes left but not at 31. The
    // first test keeps the ad on offer after the time ran out even if one ad were worth more than
    // the most.
    return !TimerRunning() || SecondsLeft() / 60.0 <= maxMinutes - minutesPerAd;
}

void DoubleValueManager::ShowWindow() {
    Services::Haptics().LightImpact();
    UpdateUI();
    if (window != nullptr) window->SetActive(true);
}

void DoubleValueManager::HideWindow() {
    if (window != nullptr) window->SetActive(false);
}

void DoubleValueManager::AdButton() {
    Services::Haptics().LightImpact();
    // The button's state dates from the last UpdateUI, so the room for another ad is checked again
    // on the press.
    if (!CanAddInterval()) return;
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) {
        Log::Error("DoubleValueManager: no ads manager; the 2x value ad cannot be shown");
        return;
    }
    // The manager may be gone (a world change) by the time the ad pays.
    ads->ShowRewardVideo(
        [] {
            if (DoubleValueManager* manager = Instance()) manager->AddInterval();
        },
        std::string(kAdPlacement));
}

void DoubleValueManager::AddInterval() {
    if (IRewardAdOnboarding* onboarding = Hook<IRewardAdOnboarding>::Get())
        onboarding->RewardAdsDone();
    const DateTime now = FairClock::UtcNow();
    // Time is added to whichever is later, the end or now: 12 minutes left become 22, while a
    // timer that ended an hour ago restarts at 10. The cap below would cut 35 + 10 = 45 to 40.
    endTime = (endTime > now ? endTime : now) + Minutes(minutesPerAd);
    endTime = std::min(endTime, now + Minutes(maxMinutes));
    PPFS::SetDateTime(BOOST_END_TIME_KEY, endTime);
    UpdateUI();
}

void DoubleValueManager::UpdateUI() {
    // Fractions of a second are dropped and minutes don't roll over into hours: 754.9 seconds show
    // as "12:34". In the last second the text is already "00:00", which also serves below as the
    // sign to hide the play screen's countdown.
    const long long left = static_cast<long long>(SecondsLeft());
    const std::string text =
        TimerRunning() ? fmt::format("{:02}:{:02}", left / 60, left % 60) : "00:00";
    if (timer != nullptr) timer->text = text;
    if (outTimer != nullptr) outTimer->text = text == "00:00" ? std::string() : text;
    if (outTimerPanel != nullptr) outTimerPanel->SetActive(text != "00:00");
    if (adButton != nullptr) adButton->interactable = CanAddInterval();
    const float share =
        maxMinutes > 0.0f ? static_cast<float>(SecondsLeft() / 60.0 / maxMinutes) : 0.0f;
    if (timeProgress != nullptr) timeProgress->fillAmount = share;
    if (outTimeProgress != nullptr) outTimeProgress->fillAmount = share;
}

void DoubleValueManager::Update() {
    if (window == nullptr || !window->ActiveSelf() || incomeText == nullptr) return;
    incomeText->fontSize += Time::deltaTime() * fontSpeed;
    if (incomeText->fontSize >= maxFontSize) {
        incomeText->fontSize = maxFontSize;
        // The sign is set outright instead of flipped, so a long frame that overshoots the end
        // can't leave the text stuck there. From 65 to 85 points at 10 a second, one way takes two
        // seconds.
        fontSpeed = -std::abs(fontSpeed);
    } else if (incomeText->fontSize <= minFontSize) {
        incomeText->fontSize = minFontSize;
        fontSpeed = std::abs(fontSpeed);
    }
}

Routine DoubleValueManager::Countdown() {
    // Remembering the previous second's state gives one last refresh after the end, which clears
    // the countdown and empties the bars. After that the loop idles until AddInterval moves the
    // end time.
    bool wasRunning = TimerRunning();
    for (;;) {
        co_await WaitForSeconds(1.0f);
        const bool running = TimerRunning();
        if (running || wasRunning) UpdateUI();
        wasRunning = running;
    }
}
