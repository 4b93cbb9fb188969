// Reports installs, sessions and purchases to the install-attribution service. Created at boot
// and kept for the whole run: it connects once at start-up and again each time the app comes
// back from the background (each foreground period is one session), answers the app-tracking
// question, and forwards every completed purchase with its store receipt.
#pragma once

#include <string>

#include "monetisation/i_purchase_reports.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/services/purchase_service.h"

class AttributionHandler : public Behaviour, public IPurchaseReports {
public:
    static AttributionHandler* Instance() { return Singleton<AttributionHandler>::Get(); }
    /// The attribution service's API key, a setting of the build (data/settings.json).
    static std::string API_KEY();

    /// The first handler registers itself; a later one lives on unregistered.
    void Awake() override;
    void OnDestroy() override;
    /// Returning from the background (paused == false) connects again.
    void OnApplicationPause(bool paused) override;

    /// Start-up: keeps the object across scene loads, connects, and asks the platform for
    /// app-tracking authorisation (whose answer arrives in AuthorizationCallback, if ever).
    void Init();
    /// True once the service has been set up; the boot sequence waits for it.
    bool AuthorizationCallbackReceived() const { return authorizationCallbackReceived; }
    /// The platform's app-tracking answer: advertiser-id collection is enabled exactly when
    /// `status` is 1; then registers for ad-network attribution and connects.
    void AuthorizationCallback(int status);

    /// Forwards a completed purchase: the product's id, currency and localized price, with the
    /// purchase data and signature taken from the receipt's "Payload". A receipt that is not a
    /// JSON object sends nothing.
    static void OnProcessPurchase(const Product& purchase);
    /// Forwards the purchase (OnProcessPurchase) and counts its price toward the conversion
    /// values.
    void ReportPurchase(const Product& purchase, double usd) override;

private:
    void Connect();

    bool initialized = false;
    bool authorizationCallbackReceived = false;
};
