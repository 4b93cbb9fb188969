// The social SDK on this machine: initialisation completes on the next frame; the
// advertiser-id switch is remembered and logged.
#pragma once

#include <functional>
#include <vector>

#include "platform/services/social_service.h"

class LocalSocialService : public SocialService {
public:
    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized; }
    void SetAdvertiserIdCollectionEnabled(bool enabled) override;
    bool AdvertiserIdCollectionEnabled() const override { return advertiserIdCollection; }
    void Tick(double realSeconds) override;

private:
    bool initialized = false;
    bool advertiserIdCollection = false;
    std::vector<std::function<void()>> waiting;
};
