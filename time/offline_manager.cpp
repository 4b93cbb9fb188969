#include "time/offline_manager.h"

#include "core/fair_clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"

#include <charconv>
#include <string>

namespace {

constexpr int64_t kTicksPerMillisecond = 10'000;

/// The stored ticks, or nothing when the text is not a whole 64-bit number or a moment before
/// the year 1 (no clock gives one; it would also overflow the time away).
std::optional<int64_t> ParseTicks(const std::string& text) {
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    if (error != std::errc() || stop != end || ticks < 0) return std::nullopt;
    return ticks;
}

}  // namespace

OfflineManager* OfflineManager::Instance() {
    if (OfflineManager* registered = Singleton<OfflineManager>::Get()) return registered;
    if (OfflineManager* found = Object::FindObjectOfType<OfflineManager>()) return found;
    Object* holder = Object::Create("OfflineManager");
    return holder != nullptr ? holder->AddComponent<OfflineManager>() : nullptr;
}

int64_t OfflineManager::TicksOf(const DateTime& date) {
    const std::chrono::milliseconds sinceYearOne = date - DateTime{};
    return sinceYearOne.count() * kTicksPerMillisecond;
}

void OfflineManager::Awake() {
    if (Singleton<OfflineManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IOfflineReward>::Register(this);
}

void OfflineManager::OnApplicationPause(bool paused) {
    if (paused) StoreShutDownTime();
}

void OfflineManager::OnApplicationQuit() {
    StoreShutDownTime();
}

void OfflineManager::StoreShutDownTime() {
    Prefs::SetString(LAST_SHUT_DOWN_TIME, std::to_string(TicksOf(FairClock::LocalNow())));
}

void OfflineManager::DeleteKey() {
    if (Prefs::HasKey(LAST_SHUT_DOWN_TIME)) Prefs::DeleteKey(LAST_SHUT_DOWN_TIME);
}

std::optional<BigNumber> OfflineManager::OfflineReward() const {
    const std::optional<int64_t> leftAt =
        ParseTicks(Prefs::GetString(LAST_SHUT_DOWN_TIME, "No Value"));
    if (!leftAt) return std::nullopt;
    // A clock set back gives a negative time away: below the minimum, like a short one. Both
    // counts are at least 0, so the difference cannot overflow.
    std::chrono::milliseconds away((TicksOf(FairClock::LocalNow()) - *leftAt) /
                                   kTicksPerMillisecond);
    if (away < minOfflineTime) return std::nullopt;
    away = std::min(away, maxOfflineTime);

    const TimeManager* time = TimeManager::Instance();
    BigNumber rate = time != nullptr ? time->GetCPS(-1) : BigNumber();
    if (rate.IsZero()) {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        if (upgrades != nullptr) {
            rate = upgrades->GetCurrentButtonValueReward() *
                   static_cast<double>(kButtonValueRatePerSecond);
        }
    }
    const double seconds = std::chrono::duration<double>(away).count();
    const BigNumber reward = rate * seconds * static_cast<double>(upgradeRewardMultiplier);
    if (!(reward > BigNumber())) return std::nullopt;
    return reward;
}

void OfflineManager::GetOfflineReward() {
    const std::optional<BigNumber> reward = OfflineReward();
    // Only the registered window manager: a scene without one (a test table) shows nothing.
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (gui == nullptr) return;
    if (reward) {
        gui->ShowOfflineRewardWindow(*reward);
    } else {
        gui->HideOfflineRewardWindow();
    }
}
