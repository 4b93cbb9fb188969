// The social-network SDK: initialised once at start-up with a completion callback, and the
// switch that lets it collect the advertiser id (set from the app-tracking answer).
#pragma once

#include <functional>

class SocialService {
public:
    virtual ~SocialService() = default;

    /// Starts the SDK; `onInitialized` runs on a later frame (at once when already initialised).
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAdvertiserIdCollectionEnabled(bool enabled) = 0;
    virtual bool AdvertiserIdCollectionEnabled() const = 0;

    virtual void Tick(double realSeconds) = 0;
};
