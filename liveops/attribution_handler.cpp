/*
 * Connects the app to the attribution service and passes purchases on to it. Init has to run
 * first: it sets initialized, connects and asks for tracking authorization, and only after that
 * does a return from the background connect again. The answer comes back through
 * AuthorizationCallback, which connects once more with the new setting in place. Purchases take a
 * separate path that consults neither flag.
 */
#include "liveops/attribution_handler.h"

#include "liveops/attribution_conversions.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/services/store_receipt.h"

std::string AttributionHandler::API_KEY() {
    return Services::Settings().attribution.apiKey;
}

void AttributionHandler::Awake() {
    if (Singleton<AttributionHandler>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IPurchaseReports>::Register(this);
}

void AttributionHandler::ReportPurchase(const Product& purchase, double usd) {
    OnProcessPurchase(purchase);
    // Runs even when OnProcessPurchase returned early over an unreadable receipt, as that failure
    // is only logged.
    AttributionConversions::IncIAP(usd);
}

void AttributionHandler::OnDestroy() {
    Singleton<AttributionHandler>::Unregister(this);
}

void AttributionHandler::OnApplicationPause(bool paused) {
    // A resume that comes before Init is ignored, because Init makes the first connection itself.
    if (!paused && initialized) Connect();
}

void AttributionHandler::Init() {
    Log::Info("Init : Attribution");
    Object::DontDestroyOnLoad(gameObject());
    initialized = true;
    Connect();
    // The answer comes on a later frame, when this handler may be gone: reach it through the
    // accessor rather than holding on to it.
    Services::Attribution().RequestTrackingAuthorization([](int status) {
        if (AttributionHandler* handler = Instance()) handler->AuthorizationCallback(status);
    });
}

void AttributionHandler::Connect() {
    AttributionService& service = Services::Attribution();
    service.CreateClient(API_KEY());
    // Set here too, before any answer, so a boot sequence waiting on the flag does not hang when
    // the platform never replies.
    authorizationCallbackReceived = true;
    service.Connect();
}

void AttributionHandler::AuthorizationCallback(int status) {
    authorizationCallbackReceived = true;
    Log::Info("===> App Tracking Transparency Authorization Status: {}", status);
    Services::Social().SetAdvertiserIdCollectionEnabled(status == 1);
    Services::Attribution().RegisterAppForAdNetworkAttribution();
    Connect();
}

void AttributionHandler::OnProcessPurchase(const Product& purchase) {
    StoreReceipt receipt = StoreReceipt::Parse(purchase.receipt);
    if (!receipt.Ok()) {
        Log::Error("Attribution: the receipt of {} is not a JSON object; purchase not reported",
                   purchase.definition.id);
        return;
    }
    AttributionTransaction transaction;
    transaction.productId = purchase.definition.id;
    transaction.currencyCode = purchase.metadata.isoCurrencyCode;
    transaction.quantity = 1;
    transaction.unitPrice = purchase.metadata.localizedPrice;
    transaction.receipt = receipt.purchaseData;
    transaction.signature = receipt.signature;
    Services::Attribution().TrackTransaction(transaction);
}
