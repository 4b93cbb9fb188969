/*
 * Holds the callbacks of early Initialize calls until a Tick, and answers later calls at once.
 */
#include "platform/services/local_social_service.h"

#include "platform/log/log.h"

void LocalSocialService::Initialize(std::function<void()> onInitialized) {
    if (initialized) {
        onInitialized();
        return;
    }
    waiting.push_back(std::move(onInitialized));
}

void LocalSocialService::SetAdvertiserIdCollectionEnabled(bool enabled) {
    advertiserIdCollection = enabled;
    Log::Info("Social: advertiser-id collection {}", enabled ? "enabled" : "disabled");
}

void LocalSocialService::Tick(double) {
    if (waiting.empty()) return;
    // Set before the callbacks run, so one that calls Initialize again is answered directly and
    // does not join the queue.
    initialized = true;
    std::vector<std::function<void()>> done;
    done.swap(waiting);
    for (auto& callback : done)
        callback();
}
