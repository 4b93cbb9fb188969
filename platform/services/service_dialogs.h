// The screens an outside service puts over the game: a full-screen ad with a countdown and a
// close control, the store's purchase confirmation and the rating dialog. The interface layer
// installs a window implementation with Services::SetDialogs; until then (and headless) the
// HeadlessServiceDialogs below answer without showing anything.
#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

enum class BannerPosition { TopCenter, BottomCenter };

class ServiceDialogs {
public:
    virtual ~ServiceDialogs() = default;

    /// Covers the game with an ad of `seconds` (a countdown and a close control). `onClosed` runs
    /// once: true when the ad ran to its end, false when the player closed it earlier.
    virtual void ShowAd(const std::string& networkName, bool rewarded, double seconds,
                        std::function<void(bool completed)> onClosed) = 0;
    /// Asks the player to confirm buying `productTitle` for `priceText`; `onAnswer` runs once.
    virtual void ConfirmPurchase(const std::string& productTitle, const std::string& priceText,
                                 std::function<void(bool confirmed)> onAnswer) = 0;
    /// Shows the rating dialog; `onAnswer` runs once with 1..5 stars, or 0 when dismissed.
    virtual void AskRating(std::function<void(int stars)> onAnswer) = 0;
    /// Shows or hides the banner strip (a colour at the top or bottom edge).
    virtual void ShowBanner(BannerPosition position, glm::vec4 background) = 0;
    virtual void HideBanner() = 0;

    /// Advances countdowns by real seconds; called by Services::Tick before the services.
    virtual void Tick(double realSeconds) = 0;
};

/// Answers without a screen: an ad runs its length and completes, a purchase is confirmed and a
/// rating is dismissed, unless a test or the command line says otherwise.
class HeadlessServiceDialogs : public ServiceDialogs {
public:
    bool confirmPurchases = true;
    /// Stars given to each rating request; 0 dismisses it.
    int ratingStars = 0;

    void ShowAd(const std::string& networkName, bool rewarded, double seconds,
                std::function<void(bool completed)> onClosed) override;
    void ConfirmPurchase(const std::string& productTitle, const std::string& priceText,
                         std::function<void(bool confirmed)> onAnswer) override;
    void AskRating(std::function<void(int stars)> onAnswer) override;
    void ShowBanner(BannerPosition, glm::vec4) override { bannerShown = true; }
    void HideBanner() override { bannerShown = false; }
    void Tick(double realSeconds) override;

    bool BannerShown() const { return bannerShown; }
    bool AdShowing() const { return static_cast<bool>(adClosed); }

private:
    double adSecondsLeft = 0.0;
    std::function<void(bool)> adClosed;
    bool bannerShown = false;
};
