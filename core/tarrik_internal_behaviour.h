// The publisher's boot object in the bootstrap scene: it loads the publisher's settings, waits
// for the advertising-identifier permission to be settled, then starts the publisher's
// analytics. It must sit at its scene's root, exists once and survives every scene load; each
// return from the background reconnects the install-attribution service.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

class TarrikInternalBehaviour : public Behaviour {
public:
    static TarrikInternalBehaviour* Instance() { return Singleton<TarrikInternalBehaviour>::Get(); }

    /// Refuses to run below the root ("Tarrik prefab must be at the Root level."); a second
    /// instance destroys its own object; the first one is kept and starts loading.
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    /// The publisher's analytics are up (its loading has run to its end).
    bool IsInitialized() const { return initialized; }

private:
    Routine Loading();
    /// Ends once the platform has answered the advertising-identifier question, at once where
    /// it never asks.
    Routine AdvertisingIdentifierPermission();

    /// The platform's answer to the advertising-identifier question (below 0: it never asks).
    int trackingAuthorizationStatus = -1;
    bool permissionSettled = false;
    bool initialized = false;
};
