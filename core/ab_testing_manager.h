// The A/B test: a handful of game variants switched from the remote configuration, fetched once
// at start-up before the game scene loads and kept for the rest of the run (interstitial
// interval, coin-rain offer, coin piles, material style, menu-button animations, and two values
// that are only recorded). Each reader interprets its own value when it initialises; an empty
// value (not fetched) leaves the reader's own default.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"

#include <string>

class ABTestingManager : public Behaviour {
public:
    static ABTestingManager* Instance() { return Singleton<ABTestingManager>::Get(); }

    /// Real seconds the start-up waits for the remote configuration at most; then the
    /// defaults are used (a first start without network must not hang).
    static constexpr double kMaxWaitSeconds = 10.0;

    /// Registers the first instance and keeps it across scene loads.
    void Start() override;
    /// The run is over: the fetched values are emptied.
    void OnDestroy() override;

    /// Start-up: waits until the remote configuration is ready (at most kMaxWaitSeconds), then
    /// reads the seven values, each with this instance's default for a missing key.
    static Routine WaitForAnalyticsServer();

    // Defaults used when a key is missing from the remote configuration.
    std::string interTime = "60s";
    std::string useNewUI = "0";
    std::string interReset = "0";
    std::string pilesEnabled = "0";
    std::string flatkit = "1";
    std::string interRain = "1";
    std::string animType = "wiggle";

    // The fetched values; empty until fetched.
    /// Interstitial interval: "none", "30s", "60s" or "90s".
    static inline WorldValue<std::string> inter_time{std::string()};
    /// Recorded only.
    static inline WorldValue<std::string> use_newui{std::string()};
    /// Recorded only.
    static inline WorldValue<std::string> inter_reset{std::string()};
    /// "1": coin piles are shown.
    static inline WorldValue<std::string> piles_enabled{std::string()};
    /// Empty or "0": the standard material style; anything else the flat style.
    static inline WorldValue<std::string> use_flatkit{std::string()};
    /// Exactly "1": interstitials alternate with the coin-rain offer.
    static inline WorldValue<std::string> inter_rain{std::string()};
    /// Name of the menu buttons' animation pair.
    static inline WorldValue<std::string> anim_type{std::string()};
};
