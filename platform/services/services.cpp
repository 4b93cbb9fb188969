/*
 * Keeps the services in use, with the settings and setup they are built from, in one static record
 * that State() returns. Each accessor goes through Get, which fills an empty slot from that record
 * and otherwise returns what is there, while the setters put another implementation in the slot.
 * Configure clears the record, stores the setup, reads the settings and then calls the accessors
 * so that the services are built from them. Analytics is known to the ad service's revenue event
 * by its address, so it is unsubscribed there before it is destroyed.
 */
#include "platform/services/services.h"

#include "platform/log/log.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/local_analytics_service.h"
#include "platform/services/local_attribution_service.h"
#include "platform/services/local_notification_service.h"
#include "platform/services/local_purchase_service.h"
#include "platform/services/local_review_service.h"
#include "platform/services/local_social_service.h"
#include "platform/services/remote_values.h"
#include "platform/services/sdl_haptic_service.h"
#include "platform/store/data_folder.h"

namespace {

struct Installed {
    ServiceSettings settings;
    ServicesSetup setup;
    RemoteValueMap remoteValues;
    // Set by the first MakeAnalytics. The values then outlive a replaced analytics service and are
    // read again only after Reset has cleared the record.
    bool remoteValuesLoaded = false;

    std::unique_ptr<ServiceDialogs> dialogs;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<PurchaseService> purchases;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AttributionService> attribution;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ReviewService> review;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<HapticService> haptics;
    std::unique_ptr<LinkOpener> links;

    // Worked out on each call, so an empty dataFolder follows DataFolder::Current() at the moment
    // a service is built.
    std::filesystem::path Folder() const {
        return setup.dataFolder.empty() ? DataFolder::Current() : setup.dataFolder;
    }
};

Installed& State() {
    // Built on the first call, so the accessors work before Configure, with the default settings
    // and an empty setup.
    static Installed installed;
    return installed;
}

// Creates the local implementation of a service on first use.
template <class T, class Make>
T& Get(std::unique_ptr<T>& slot, Make make) {
    // make runs only for an empty slot, so a service set beforehand is kept and its local
    // counterpart is not built. The returned reference lasts until the slot is replaced or Reset
    // runs.
    if (!slot) slot = make();
    return *slot;
}

std::unique_ptr<AnalyticsService> MakeAnalytics(Installed& s) {
    if (!s.remoteValuesLoaded) {
        std::filesystem::path defaults = s.setup.remoteDefaultsFile.empty()
                                             ? RemoteValues::DefaultsFile()
                                             : s.setup.remoteDefaultsFile;
        // The defaults file comes from the setup or, when that is empty, from RemoteValues; the
        // override file lies in the data folder, and the command-line arguments go in with both.
        s.remoteValues = RemoteValues::Load(
            defaults, s.Folder() / s.settings.analytics.remoteConfigFile, s.setup.remoteArguments);
        s.remoteValuesLoaded = true;
    }
    return std::make_unique<LocalAnalyticsService>(s.Folder() / s.settings.analytics.eventsFile,
                                                   s.remoteValues,
                                                   s.settings.analytics.remoteReadyDelaySeconds);
}

std::unique_ptr<NotificationService> MakeNotifications(const Installed& s) {
    std::unique_ptr<DesktopNotifier> desktop;
    if (s.settings.notifications.desktop) {
        desktop = std::make_unique<DesktopNotifier>();
        // A notifier whose program is not found is dropped again, so LocalNotificationService gets
        // a null pointer both here and when the desktop setting is off.
        if (!desktop->Available()) {
            Log::Info("Notifications: no {} on PATH; due notifications go to the log",
                      DesktopNotifier::kProgram);
            desktop.reset();
        }
    }
    return std::make_unique<LocalNotificationService>(s.settings.notifications, std::move(desktop));
}

std::unique_ptr<HapticService> MakeHaptics(const Installed& s) {
    // Rumble needs both a window and the setting: headless it stays off even with rumble = true.
    // The enabled switch is separate and is passed on afterwards.
    auto haptics = std::make_unique<SdlHapticService>(s.setup.window && s.settings.haptics.rumble);
    haptics->SetEnabled(s.settings.haptics.enabled);
    return haptics;
}

std::unique_ptr<LinkOpener> MakeLinks(const Installed& s) {
    // Falls through to the logging opener in two cases: headless, or in a window whose desktop
    // program is not found.
    if (s.setup.window) {
        auto desktop = std::make_unique<DesktopLinkOpener>();
        if (desktop->Available()) return desktop;
        Log::Info("Links: no {} on PATH; links go to the log", DesktopLinkOpener::kProgram);
    }
    return std::make_unique<LoggedLinkOpener>();
}

// Replaces a service; the analytics' impression subscription leaves with the old analytics.
template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service) {
    Installed& s = State();
    if constexpr (std::is_same_v<T, AnalyticsService>) {
        // Must come before the assignment below, because the subscription is looked up by the old
        // object's address. Without it the ad service would keep a subscription for a destroyed
        // object. For other service types this branch is not compiled.
        if (s.ads && slot) s.ads->OnAdRevenuePaid.UnsubscribeAll(slot.get());
    }
    // A null service empties the slot, and the next accessor call then creates the local
    // implementation.
    slot = std::move(service);
}

}  // namespace

void Services::Configure(ServicesSetup setup) {
    Installed& s = State();
    // Reset replaces the whole record, so the dialogs are taken out first and put back after it.
    std::unique_ptr<ServiceDialogs> dialogs = std::move(s.dialogs);
    Reset();
    s.dialogs = std::move(dialogs);
    // The setup and settings must be in place before the accessors run, since the services copy
    // paths and values out of them as they are built.
    s.setup = std::move(setup);
    s.settings = ServiceSettings::Load(s.setup.settingsFile);
    // The accessors are called just to fill their slots. Links is left out and is created on first
    // use.
    Ads();
    Purchases();
    Analytics();
    Attribution();
    Notifications();
    Review();
    Social();
    Haptics();
}

void Services::Reset() {
    Installed& s = State();
    // Has to happen while both objects exist; the next line destroys them.
    if (s.ads && s.analytics) s.ads->OnAdRevenuePaid.UnsubscribeAll(s.analytics.get());
    // Also returns the settings to their built-in defaults and forgets the remote values, so the
    // next analytics service loads them afresh.
    s = Installed{};
}

const ServiceSettings& Services::Settings() {
    return State().settings;
}

ServiceDialogs& Services::Dialogs() {
    return Get(State().dialogs, [] { return std::make_unique<HeadlessServiceDialogs>(); });
}

AdService& Services::Ads() {
    return Get(State().ads, [] { return std::make_unique<LocalAdService>(State().settings.ads); });
}

PurchaseService& Services::Purchases() {
    return Get(State().purchases,
               [] { return std::make_unique<LocalPurchaseService>(State().settings.purchases); });
}

AnalyticsService& Services::Analytics() {
    return Get(State().analytics, [] { return MakeAnalytics(State()); });
}

AttributionService& Services::Attribution() {
    return Get(State().attribution, [] {
        const Installed& s = State();
        return std::make_unique<LocalAttributionService>(
            s.Folder() / s.settings.attribution.eventsFile,
            s.settings.attribution.trackingAuthorizationStatus);
    });
}

NotificationService& Services::Notifications() {
    return Get(State().notifications, [] { return MakeNotifications(State()); });
}

ReviewService& Services::Review() {
    return Get(State().review,
               [] { return std::make_unique<LocalReviewService>(State().settings.review); });
}

SocialService& Services::Social() {
    return Get(State().social, [] { return std::make_unique<LocalSocialService>(); });
}

HapticService& Services::Haptics() {
    return Get(State().haptics, [] { return MakeHaptics(State()); });
}

LinkOpener& Services::Links() {
    return Get(State().links, [] { return MakeLinks(State()); });
}

void Services::SetAds(std::unique_ptr<AdService> service) {
    Replace(State().ads, std::move(service));
}
void Services::SetPurchases(std::unique_ptr<PurchaseService> service) {
    Replace(State().purchases, std::move(service));
}
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> service) {
    Replace(State().analytics, std::move(service));
}
void Services::SetAttribution(std::unique_ptr<AttributionService> service) {
    Replace(State().attribution, std::move(service));
}
void Services::SetNotifications(std::unique_ptr<NotificationService> service) {
    Replace(State().notifications, std::move(service));
}
void Services::SetReview(std::unique_ptr<ReviewService> service) {
    Replace(State().review, std::move(service));
}
void Services::SetSocial(std::unique_ptr<SocialService> service) {
    Replace(State().social, std::move(service));
}
void Services::SetHaptics(std::unique_ptr<HapticService> service) {
    Replace(State().haptics, std::move(service));
}
void Services::SetLinks(std::unique_ptr<LinkOpener> opener) {
    Replace(State().links, std::move(opener));
}
void Services::SetDialogs(std::unique_ptr<ServiceDialogs> dialogs) {
    Replace(State().dialogs, std::move(dialogs));
}

// Empty slots are skipped rather than filled, so ticking creates no service. Haptics and links
// take no part. The dialogs go first, so an ad that closes this frame reports it before the ad
// service's own tick.
void Services::Tick(double realSeconds) {
    Installed& s = State();
    if (s.dialogs) s.dialogs->Tick(realSeconds);
    if (s.ads) s.ads->Tick(realSeconds);
    if (s.purchases) s.purchases->Tick(realSeconds);
    if (s.analytics) s.analytics->Tick(realSeconds);
    if (s.attribution) s.attribution->Tick(realSeconds);
    if (s.notifications) s.notifications->Tick(realSeconds);
    if (s.review) s.review->Tick(realSeconds);
    if (s.social) s.social->Tick(realSeconds);
}
