// The door to every outside service. Each accessor returns the service in use; until one is set
// (by Configure, or by a test) it creates the local implementation from the built-in settings,
// so nothing depends on start order. The frame loop calls Tick once per frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/haptic_service.h"
#include "platform/services/link_opener.h"
#include "platform/services/notification_service.h"
#include "platform/services/purchase_service.h"
#include "platform/services/review_service.h"
#include "platform/services/service_dialogs.h"
#include "platform/services/service_settings.h"
#include "platform/services/social_service.h"

struct ServicesSetup {
    std::filesystem::path settingsFile = ServiceSettings::DefaultFile();
    std::filesystem::path remoteDefaultsFile;
    /// Where the event files are written and remote_config.json is read.
    std::filesystem::path dataFolder;
    /// The --remote arguments, each "key=value", in command-line order.
    std::vector<std::string> remoteArguments;
    /// With a window SDL may be used (controller rumble) and links open on the desktop;
    /// headless SDL is never initialised and links only go to the log.
    bool window = false;
};

class Services {
public:
    /// Reads the settings and the remote values and installs the local implementation of every
    /// service (replacing any in use; the dialogs stay). The data folder defaults to
    /// DataFolder::Current() and the remote defaults to data/remote_defaults.json.
    static void Configure(ServicesSetup setup = {});
    /// Drops every service, the dialogs and the settings (tests start from nothing).
    static void Reset();

    static const ServiceSettings& Settings();

    static AdService& Ads();
    static PurchaseService& Purchases();
    static AnalyticsService& Analytics();
    static AttributionService& Attribution();
    static NotificationService& Notifications();
    static ReviewService& Review();
    static SocialService& Social();
    static HapticService& Haptics();
    /// The opener of links (the feedback mail): the desktop's in a window, the log headless.
    static LinkOpener& Links();
    static ServiceDialogs& Dialogs();

    static void SetAds(std::unique_ptr<AdService> service);
    static void SetPurchases(std::unique_ptr<PurchaseService> service);
    static void SetAnalytics(std::unique_ptr<AnalyticsService> service);
    static void SetAttribution(std::unique_ptr<AttributionService> service);
    static void SetNotifications(std::unique_ptr<NotificationService> service);
    static void SetReview(std::unique_ptr<ReviewService> service);
    static void SetSocial(std::unique_ptr<SocialService> service);
    static void SetHaptics(std::unique_ptr<HapticService> service);
    static void SetLinks(std::unique_ptr<LinkOpener> opener);
    /// The interface layer installs its window dialogs here.
    static void SetDialogs(std::unique_ptr<ServiceDialogs> dialogs);

    /// Advances every service in use by real seconds: the dialogs' countdowns first, then loads,
    /// delays and due notifications, delivering their notices. Call once per frame.
    static void Tick(double realSeconds);
};
