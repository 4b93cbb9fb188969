/*
 * Saves the local time when the app pauses or quits, and on request turns the time since then into
 * a payment shown in the offline reward window. The saved text goes through ParseTicks to
 * TimeAway, then to EarningsFor, which caps the time and prices it from the passive income or the
 * button value, and last to Show, which lists it with Itemised. An empty optional at any of these
 * steps means nothing is paid, and Show then hides the window. Reading the saved moment does not
 * erase it; DeleteKey does, and the next pause or quit overwrites it.
 */
#include "time/offline_manager.h"

#include "core/fair_clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "rewards/double_value_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/ui_phrases.h"

#include <charconv>
#include <string>

namespace {

constexpr int64_t kTicksPerMillisecond = 10'000;

/// The stored ticks, or nothing when the text is not a whole 64-bit number or a moment before
/// the year 1 (no clock gives one; it would also overflow the time away).
std::optional<int64_t> ParseTicks(const std::string& text) {
    // from_chars takes no leading space or plus sign and reports a number beyond 64 bits as an
    // error. It stops without an error at a stray letter, so the test of `stop` against `end` is
    // what turns away "12ab". The "No Value" default in TimeAway fails here too.
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    if (error != std::errc() || stop != end || ticks < 0) return std::nullopt;
    return ticks;
}

}  // namespace

OfflineManager* OfflineManager::Instance() {
    // A component already in the scene may not have registered yet, so the scene is searched
    // before a new one is made.
    if (OfflineManager* registered = Singleton<OfflineManager>::Get()) return registered;
    if (OfflineManager* found = Object::FindObjectOfType<OfflineManager>()) return found;
    Object* holder = Object::Create("OfflineManager");
    return holder != nullptr ? holder->AddComponent<OfflineManager>() : nullptr;
}

int64_t OfflineManager::TicksOf(const DateTime& date) {
    // One second is 1,000 ms, so 10,000,000 ticks. Anything finer than a millisecond is not in the
    // result.
    const std::chrono::milliseconds sinceYearOne = date - DateTime{};
    return sinceYearOne.count() * kTicksPerMillisecond;
}

void OfflineManager::Awake() {
    // The hook is taken only by the manager that won the registration, so a second one does not
    // receive the reward requests.
    if (Singleton<OfflineManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IOfflineReward>::Register(this);
}

void OfflineManager::OnApplicationPause(bool paused) {
    // Coming back from a pause writes nothing, so the moment of leaving stays stored.
    if (paused) StoreShutDownTime();
}

void OfflineManager::OnApplicationQuit() {
    StoreShutDownTime();
}

void OfflineManager::StoreShutDownTime() {
    // Must use the same clock as TimeAway, or the difference would include the gap between the two
    // clocks.
    Prefs::SetString(LAST_SHUT_DOWN_TIME, std::to_string(TicksOf(FairClock::LocalNow())));
}

void OfflineManager::DeleteKey() {
    if (Prefs::HasKey(LAST_SHUT_DOWN_TIME)) Prefs::DeleteKey(LAST_SHUT_DOWN_TIME);
}

std::optional<std::chrono::milliseconds> OfflineManager::TimeAway() const {
    const std::optional<int64_t> leftAt =
        ParseTicks(Prefs::GetString(LAST_SHUT_DOWN_TIME, "No Value"));
    if (!leftAt) return std::nullopt;
    // A clock set back gives a negative time away: below the minimum, like a short one. Both
    // counts are at least 0, so the difference cannot overflow.
    return std::chrono::milliseconds((TicksOf(FairClock::LocalNow()) - *leftAt) /
                                     kTicksPerMillisecond);
}

std::optional<BigNumber> OfflineManager::OfflineReward() const {
    const std::optional<std::chrono::milliseconds> away = TimeAway();
    if (!away) return std::nullopt;
    const std::optional<OfflineEarnings> earnings = EarningsFor(*away);
    if (!earnings) return std::nullopt;
    return earnings->total;
}

std::optional<OfflineEarnings> OfflineManager::EarningsFor(std::chrono::milliseconds away) const {
    // Exactly minOfflineTime is enough to be paid.
    if (away < minOfflineTime) return std::nullopt;
    OfflineEarnings earnings;
    earnings.away = away;
    earnings.counted = std::min(away, maxOfflineTime);
    earnings.multiplier = upgradeRewardMultiplier;
    const double seconds = std::chrono::duration<double>(earnings.counted).count();
    // An hour away is counted as 45 minutes, 2,700 s; with a multiplier of 1 and no passive income
    // it pays about 2,700 * 0.3 = 810 button values.
    const double factor = seconds * static_cast<double>(upgradeRewardMultiplier);

    const TimeManager* time = TimeManager::Instance();
    // No world has the id -1, so GetCPS leaves none out and the current world earns as well.
    BigNumber rate = time != nullptr ? time->GetCPS(-1) : BigNumber();
    if (rate.IsZero()) {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        if (upgrades != nullptr) {
            rate = upgrades->GetCurrentButtonValueReward() *
                   static_cast<double>(kButtonValueRatePerSecond);
        }
        earnings.fromButtonValue = rate * factor;
    } else if (CompanionManager* companions = CompanionManager::Instance()) {
        // A non-zero rate can only have come from `time`, so it is not null here. The shares only
        // itemise the payment; the total is taken from `rate`.
        for (int world = 0; world <= WorldManager::LastWorldId(); ++world) {
            const BigNumber income = time->GetCPSForWorld(world);
            if (income.IsZero()) continue;
            OfflineEarnings::World share{world, income * factor, {}};
            for (CompanionData* companion : companions->AllCompanionData())
                share.companions.emplace_back(companion->title(),
                                              companion->SpeedPerSec_ForWorld(world));
            earnings.worlds.push_back(std::move(share));
        }
    }
    earnings.total = rate * factor;
    // Also ends here with a multiplier of 0, or when neither income nor a button value was found.
    if (!(earnings.total > BigNumber())) return std::nullopt;
    if (const DoubleValueManager* doubleValue = DoubleValueManager::Instance())
        earnings.doubleValueSecondsLeft = doubleValue->SecondsLeft();
    return earnings;
}

std::string OfflineManager::Itemised(const OfflineEarnings& earnings) {
    // A long list of worlds ends in one line for the rest, so the lines fit the window.
    constexpr size_t kWorldLines = 3;
    std::vector<std::string> lines;
    lines.push_back(FormatPhrase(Localization::Get("offline_away", "Away for {0}"),
                                 DescribeSpan(earnings.away)));
    if (earnings.away > earnings.counted) {
        lines.push_back(FormatPhrase(
            Localization::Get("offline_capped", "{0} paid, {1} past the limit"),
            DescribeSpan(earnings.counted), DescribeSpan(earnings.away - earnings.counted)));
    }
    if (!earnings.fromButtonValue.IsZero()) {
        lines.push_back(FormatPhrase(
            Localization::Get("offline_button_value", "Button value: +{0} (0.3 a second)"),
            earnings.fromButtonValue.ToString()));
    }
    BigNumber rest;
    for (size_t i = 0; i < earnings.worlds.size(); ++i) {
        const OfflineEarnings::World& world = earnings.worlds[i];
        // Four worlds are all listed, as a line for the rest would save no space. Five give three
        // lines and one for the 2 others.
        if (i >= kWorldLines && earnings.worlds.size() > kWorldLines + 1) {
            rest += world.amount;
            continue;
        }
        std::string paces;
        for (const auto& [companion, pace] : world.companions) {
            if (!paces.empty()) paces += ", ";
            paces += FormatPhrase(Localization::Get("offline_companion_pace", "{0} {1:.1f}/s"),
                                  companion, pace);
        }
        lines.push_back(FormatPhrase(
            Localization::Get("offline_world", "{0}: +{1} ({2})"),
            FormatPhrase(Localization::Get("world_number", "World {0}"), world.worldId + 1),
            world.amount.ToString(), paces));
    }
    if (!rest.IsZero()) {
        lines.push_back(
            FormatPhrase(Localization::Get("offline_more_worlds", "{0} more worlds: +{1}"),
                         earnings.worlds.size() - kWorldLines, rest.ToString()));
    }
    if (earnings.multiplier != 1.0f) {
        lines.push_back(FormatPhrase(Localization::Get("offline_multiplier", "Offline bonus x{0}"),
                                     earnings.multiplier));
    }
    // Under a second would read 00:00, so it is left out. Minutes do not roll over into hours:
    // 3,725 s shows as 62:05.
    if (earnings.doubleValueSecondsLeft >= 1.0) {
        const long long left = static_cast<long long>(earnings.doubleValueSecondsLeft);
        lines.push_back(FormatPhrase(
            Localization::Get("offline_double_value", "2x value still running: {0:02}:{1:02} left"),
            left / 60, left % 60));
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void OfflineManager::Show(const std::optional<OfflineEarnings>& earnings) {
    // Only the registered window manager: a scene without one (a test table) shows nothing.
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (gui == nullptr) return;
    if (earnings) {
        gui->ShowOfflineRewardWindow(earnings->total, Itemised(*earnings));
    } else {
        gui->HideOfflineRewardWindow();
    }
}

void OfflineManager::GetOfflineReward() {
    const std::optional<std::chrono::milliseconds> away = TimeAway();
    Show(away ? EarningsFor(*away) : std::nullopt);
}

void OfflineManager::ShowFor(std::chrono::milliseconds away) {
    // Skips the stored moment but not the rules: below minOfflineTime the window is hidden
    // instead.
    Show(EarningsFor(away));
}
