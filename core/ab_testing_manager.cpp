/*
 * Drives the seven remote switches from one table that ties each key to a default held by the
 * manager instance and to a static destination value. Start claims the singleton and survives
 * scene loads; WaitForAnalyticsServer is static, so it runs without an instance and looks one up
 * just for the defaults. OnDestroy walks the same table to empty what the routine filled.
 */
#include "core/ab_testing_manager.h"

#include <array>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

namespace {

// The default is a pointer to member because it belongs to an instance found when the values are
// read; the destination is static, so a plain pointer will do.
struct RemoteSwitch {
    const char* key;
    std::string ABTestingManager::*defaultValue;
    WorldValue<std::string>* value;
};

// In the order they are read.
const std::array<RemoteSwitch, 7> kSwitches = {{
    {"inter_time", &ABTestingManager::interTime, &ABTestingManager::inter_time},
    {"use_newui", &ABTestingManager::useNewUI, &ABTestingManager::use_newui},
    {"inter_reset", &ABTestingManager::interReset, &ABTestingManager::inter_reset},
    {"piles_enabled", &ABTestingManager::pilesEnabled, &ABTestingManager::piles_enabled},
    {"use_flatkit", &ABTestingManager::flatkit, &ABTestingManager::use_flatkit},
    {"inter_rain", &ABTestingManager::interRain, &ABTestingManager::inter_rain},
    {"anim_type", &ABTestingManager::animType, &ABTestingManager::anim_type},
}};

// True for either reason, so the caller must check readiness again to tell a timeout from success.
bool RemoteReadyOrLate(double deadline) {
    return Services::Analytics().IsRemoteConfigsReady() ||
           Time::realtimeSinceStartupAsDouble() >= deadline;
}

}  // namespace

void ABTestingManager::Start() {
    if (Singleton<ABTestingManager>::Register(this, SingletonPolicy::KeepFirst)) {
        Object::DontDestroyOnLoad(gameObject());
    }
}

void ABTestingManager::OnDestroy() {
    // A duplicate that was never registered must not wipe the values while the registered manager
    // lives on.
    if (Instance() != this) return;
    Singleton<ABTestingManager>::Unregister(this);
    for (const RemoteSwitch& entry : kSwitches)
        entry.value->Get().clear();
}

Routine ABTestingManager::WaitForAnalyticsServer() {
    Log::Info("Init : ABTesting");
    const double deadline = Time::realtimeSinceStartupAsDouble() + kMaxWaitSeconds;
    // Started at 2.5 s, the wait ends by the first check at or after 12.5 s.
    co_await WaitUntil([deadline] { return RemoteReadyOrLate(deadline); });

    AnalyticsService& analytics = Services::Analytics();
    if (!analytics.IsRemoteConfigsReady()) {
        Log::Error(
            "ABTesting: the remote configuration was not ready after {} s; using the "
            "defaults",
            kMaxWaitSeconds);
    }
    // Without a manager in the scene (after its error line) every value comes back empty, so
    // each reader keeps its own default.
    const ABTestingManager* defaults = Singleton<ABTestingManager>::Find("ABTestingManager");
    // Runs after a timeout too, passing each default along with its key, such as "60s" for
    // inter_time.
    for (const RemoteSwitch& entry : kSwitches) {
        *entry.value = analytics.GetRemoteConfigsValueAsString(
            entry.key, defaults != nullptr ? defaults->*entry.defaultValue : std::string());
    }
    Log::Info("Values Received : inter_time : " + inter_time.Get() + " ### piles_enabled : " +
              piles_enabled.Get() + " ### use_flatkit : " + use_flatkit.Get() +
              " ### use_newui : " + use_newui.Get() + " ### inter_reset : " + inter_reset.Get() +
              " ### inter_rain : " + inter_rain.Get() + " ### anim_type : " + anim_type.Get());
}
