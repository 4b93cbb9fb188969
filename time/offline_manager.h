// Offline earnings: stores the moment the player leaves and, when the game scene starts again
// after at least 15 minutes away, offers the passive income of the time away (45 minutes at
// most) in the offline reward window, to be taken plainly or multiplied by a rewarded video.
// Without passive income yet, the time away pays 0.3 button values a second.
#pragma once

#include "core/big_number.h"
#include "core/i_offline_reward.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/engine/singleton.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What a time away pays, item by item, as the offline reward window lists it.
struct OfflineEarnings {
    /// The whole time away, and the part of it that is paid (at most maxOfflineTime).
    std::chrono::milliseconds away{0};
    std::chrono::milliseconds counted{0};
    /// One world's share: its companions' paces and what it earned over the counted time.
    struct World {
        int worldId = 0;
        BigNumber amount;
        /// Each companion's name and pace (pushes or sweeps a second); the slower sets the pay.
        std::vector<std::pair<std::string, float>> companions;
    };
    std::vector<World> worlds;
    /// Without passive income: what the button value paid instead (0.3 a second).
    BigNumber fromButtonValue;
    float multiplier = 1.0f;
    /// The whole payment.
    BigNumber total;
    /// Seconds of the 2x value still running (0 when none).
    double doubleValueSecondsLeft = 0.0;
};

class OfflineManager : public Behaviour, public IOfflineReward {
public:
    /// The scene's offline manager; one is created on a new object when the scene has none
    /// (nullptr only when no world runs).
    static OfflineManager* Instance();

    /// The local time at which the app was last paused or quit, as 100-nanosecond ticks since
    /// 0001-01-01, in decimal text.
    static constexpr std::string_view LAST_SHUT_DOWN_TIME = "LAST_SHUT_DOWN_TIME";
    /// Per second away, in button values, while there is no passive income.
    static constexpr float kButtonValueRatePerSecond = 0.3f;

    /// Time away that is paid at most, and below which nothing is paid.
    std::chrono::milliseconds maxOfflineTime = std::chrono::minutes(45);
    std::chrono::milliseconds minOfflineTime = std::chrono::minutes(15);
    /// Factor on the whole payment (0: offline earnings are never offered).
    float upgradeRewardMultiplier = 1.0f;

    /// 100-nanosecond ticks since 0001-01-01 00:00:00 of a date-time.
    static int64_t TicksOf(const DateTime& date);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Pays for the time away; asked once by the coin spawner when it initialises.
    void GetOfflineReward() override;
    /// What the time away since the stored moment is worth now; nothing when there is no
    /// readable stored moment, when the player was away less than minOfflineTime, or when the
    /// time away is worth nothing.
    std::optional<BigNumber> OfflineReward() const;
    /// What `away` pays now, item by item; nothing when it is below minOfflineTime or worth
    /// nothing.
    std::optional<OfflineEarnings> EarningsFor(std::chrono::milliseconds away) const;
    /// The window's itemised lines: the time away (and what went past the limit), the income of
    /// each world with its companions' paces, or the button value's, and the 2x value running.
    static std::string Itemised(const OfflineEarnings& earnings);
    /// Opens the offline reward window for `away` (the window shown straight away by name).
    void ShowFor(std::chrono::milliseconds away);
    /// Forgets the stored moment, so that the next scene start pays nothing (a world change).
    void DeleteKey() override;

    /// The device's local time at which the offline income is full (now + maxOfflineTime).
    DateTime GetTimeToMaxIncome() const { return Clock::LocalNow() + maxOfflineTime; }

private:
    void StoreShutDownTime();
    /// The time away since the stored moment; nothing without a readable one.
    std::optional<std::chrono::milliseconds> TimeAway() const;
    void Show(const std::optional<OfflineEarnings>& earnings);
};
