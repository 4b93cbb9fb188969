/*
 * Awake claims the singleton slot and only then starts the Loading routine, which sets initialized
 * as its last state change. The permission callback and the routine meet in permissionSettled: the
 * callback sets it and the routine waits on it.
 */
#include "core/tarrik_internal_behaviour.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

void TarrikInternalBehaviour::Awake() {
    if (transform().Parent() != nullptr) {
        Log::Error("Tarrik prefab must be at the Root level.");
        return;
    }
    if (!Singleton<TarrikInternalBehaviour>::Register(this, SingletonPolicy::DestroySelf)) return;
    Object::DontDestroyOnLoad(gameObject());
    StartRoutine(Loading());
}

void TarrikInternalBehaviour::OnApplicationPause(bool paused) {
    // An object that Awake turned away is not the registered instance, so it must not reconnect
    // the service.
    if (paused || Instance() != this) return;
    AttributionService& attribution = Services::Attribution();
    if (attribution.HasClient()) attribution.Connect();
}

Routine TarrikInternalBehaviour::Loading() {
    // Must come before the permission step, which branches on this value; the default of -1 would
    // skip the question.
    trackingAuthorizationStatus = Services::Settings().attribution.trackingAuthorizationStatus;
    co_await AdvertisingIdentifierPermission();
    Services::Analytics().Initialize();
    initialized = true;
    Log::Info("Init : Tarrik");
}

Routine TarrikInternalBehaviour::AdvertisingIdentifierPermission() {
    if (trackingAuthorizationStatus < 0) co_return;
    // The answer may come after this object is gone: reach it through the accessor.
    Services::Attribution().RequestTrackingAuthorization([](int) {
        if (TarrikInternalBehaviour* tarrik = Instance()) tarrik->permissionSettled = true;
    });
    co_await WaitUntil([this] { return permissionSettled; });
}
