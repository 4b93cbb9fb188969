// The outside services' screens in a window, drawn with Dear ImGui over the game: a full-screen
// ad (the network's name, a countdown and a close control), the store's purchase confirmation
// (title, price, Buy and Cancel) and the rating dialog (five stars, Not now), plus the banner
// strip. The player's clicks give the answers. The app installs it with Services::SetDialogs
// when the window opens; it draws through RenderSystem's overlay.
#pragma once

#include "platform/services/service_dialogs.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

union SDL_Event;

class WindowDialogs : public ServiceDialogs {
public:
    /// An ad that ran to its end closes by itself after this many seconds if the player does not.
    static constexpr double kAdLingerSeconds = 3.0;
    /// The banner strip's height in pixels of the 1280-pixel-tall reference screen.
    static constexpr float kBannerHeight = 100.0f;

    WindowDialogs();
    ~WindowDialogs() override;
    WindowDialogs(const WindowDialogs&) = delete;
    WindowDialogs& operator=(const WindowDialogs&) = delete;

    /// A second ad replaces the first, which counts as closed early.
    void ShowAd(const std::string& networkName, bool rewarded, double seconds,
                std::function<void(bool completed)> onClosed) override;
    /// A second request cancels the first.
    void ConfirmPurchase(const std::string& productTitle, const std::string& priceText,
                         std::function<void(bool confirmed)> onAnswer) override;
    /// A second request dismisses the first.
    void AskRating(std::function<void(int stars)> onAnswer) override;
    void ShowBanner(BannerPosition position, glm::vec4 background) override;
    void HideBanner() override { banner.shown = false; }
    void Tick(double realSeconds) override;

    /// Draws what is showing; call between ImGui::NewFrame and ImGui::Render (the window's
    /// overlay does).
    void Draw();
    /// Whether a dialog or the banner covers this screen point (pixels, top-left origin).
    bool Covers(glm::vec2 screenPoint) const;
    /// Whether a window event is a press on a dialog or the banner, which the game's input must
    /// not see. Moves and releases are never swallowed, so a finger that began elsewhere lifts.
    bool Swallows(const SDL_Event& event) const;

    bool AdShowing() const { return static_cast<bool>(ad.onClosed); }
    bool PurchaseShowing() const { return static_cast<bool>(purchase.onAnswer); }
    bool RatingShowing() const { return static_cast<bool>(rating.onAnswer); }
    bool BannerShown() const { return banner.shown; }
    /// Seconds left on the ad's countdown (0 once it has run out).
    double AdSecondsLeft() const { return ad.secondsLeft > 0.0 ? ad.secondsLeft : 0.0; }

    // The player's answers, as the controls give them.
    /// Closes the ad: completed when its countdown has run out.
    void CloseAd();
    void AnswerPurchase(bool confirmed);
    /// 1 … 5 stars, or 0 for Not now.
    void AnswerRating(int stars);

private:
    struct Ad {
        std::string network;
        bool rewarded = false;
        double seconds = 0.0;
        double secondsLeft = 0.0;
        /// Seconds since the countdown ran out.
        double linger = 0.0;
        std::function<void(bool)> onClosed;
    };
    struct Purchase {
        std::string title;
        std::string price;
        std::function<void(bool)> onAnswer;
    };
    struct Rating {
        std::function<void(int)> onAnswer;
    };
    struct Banner {
        bool shown = false;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0.0f};
    };

    void DrawBanner();
    void DrawPurchase();
    void DrawRating();
    void DrawAd();

    Ad ad;
    Purchase purchase;
    Rating rating;
    Banner banner;
    int overlay = 0;
    /// Seconds the dialogs have been drawn (their small animations).
    double clock = 0.0;
};
