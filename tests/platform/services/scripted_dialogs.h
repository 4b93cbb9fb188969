// Service dialogs for the tests of this folder: each answer is set by the test, and every request
// is remembered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/service_dialogs.h"

class ScriptedDialogs : public ServiceDialogs {
public:
    /// true: an ad is closed by the player at once, before its end.
    bool closeAdsEarly = false;
    bool confirmPurchases = true;
    int ratingStars = 0;

    std::vector<std::string> requests;

    void ShowAd(const std::string&, bool rewarded, double seconds,
                std::function<void(bool)> onClosed) override {
        requests.push_back(std::string(rewarded ? "rewarded ad " : "interstitial ") +
                           std::to_string(seconds));
        if (closeAdsEarly) {
            onClosed(false);
        } else {
            headless.ShowAd("", rewarded, seconds, std::move(onClosed));
        }
    }
    void ConfirmPurchase(const std::string& title, const std::string& price,
                         std::function<void(bool)> onAnswer) override {
        requests.push_back("confirm " + title + " " + price);
        onAnswer(confirmPurchases);
    }
    void AskRating(std::function<void(int)> onAnswer) override {
        requests.push_back("rating");
        onAnswer(ratingStars);
    }
    void ShowBanner(BannerPosition, glm::vec4) override { requests.push_back("banner shown"); }
    void HideBanner() override { requests.push_back("banner hidden"); }
    void Tick(double realSeconds) override { headless.Tick(realSeconds); }

private:
    HeadlessServiceDialogs headless;
};
