// The daily gifts' part of the game scene: the login calendar's keeper and its window, the
// free-gift ad series with its window, and the main screen's gift button (with today's
// "watched/3" under it) down the left edge, below the boost offers.
//
// Units are canvas units of the 720x1280 overlay (y up).
#pragma once

class Button;
class Canvas;
class DailyGiftUI;
class DailyLoginManager;
class FreeGiftUI;
class GUIManager;
class Object;
class RepeatAds;

struct DailyGiftsParts {
    DailyLoginManager* login = nullptr;
    DailyGiftUI* calendar = nullptr;
    FreeGiftUI* freeGifts = nullptr;
    RepeatAds* series = nullptr;
    /// The calendar window's claim buttons.
    Button* claimButton = nullptr;
    Button* claimWithAdButton = nullptr;
    /// The main screen's button that opens the free gifts.
    Button* giftButton = nullptr;
};

class DailyGiftsScreen {
public:
    /// Object name of the main screen's free-gift button.
    static constexpr const char* kGiftButton = "Free Gift Button";
    /// Object name of the calendar's plain claim button.
    static constexpr const char* kClaimButton = "Daily Login Claim";

    /// Builds the managers on `managers`, the windows and the gift button on `overlay`, and
    /// plugs them into `gui`. The calendar is laid out on the first frame.
    static DailyGiftsParts Build(Canvas* overlay, Object* managers, GUIManager& gui);
};
