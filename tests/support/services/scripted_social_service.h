// A social SDK that completes its initialisation at the next Tick, or only when the test calls
// CompleteInitialization (holdInitialization), to show a start-up that waits for it.
#pragma once

#include <functional>
#include <vector>

#include "platform/services/social_service.h"

class ScriptedSocialService : public SocialService {
public:
    bool holdInitialization = false;
    int initializeCalls = 0;

    void Initialize(std::function<void()> onInitialized) override {
        ++initializeCalls;
        if (initialized) {
            onInitialized();
            return;
        }
        waiting.push_back(std::move(onInitialized));
    }
    bool IsInitialized() const override { return initialized; }
    void SetAdvertiserIdCollectionEnabled(bool enabled) override { collection = enabled; }
    bool AdvertiserIdCollectionEnabled() const override { return collection; }
    void Tick(double) override {
        if (!holdInitialization) CompleteInitialization();
    }

    void CompleteInitialization() {
        if (waiting.empty()) return;
        initialized = true;
        std::vector<std::function<void()>> done;
        done.swap(waiting);
        for (auto& callback : done)
            callback();
    }

private:
    bool initialized = false;
    bool collection = false;
    std::vector<std::function<void()>> waiting;
};
