// What the game below the ads manager asks of it: whether an ad covers the game now (the flag the
// ads manager sets), and to show one. The ads manager registers itself as Hook<IAds>; without it
// no ad shows.
#pragma once
#include "platform/engine/world_value.h"

#include <functional>
#include <string>

class IAds {
public:
    /// The reward of an ad: called once when it has been earned.
    using RewardFunc = std::function<void()>;
    /// Counted interface clicks that make an interstitial (the window manager's counter).
    static constexpr int interstitial_every_x_ui_clicks = 6;

    /// An interstitial or rewarded video covers the game.
    static inline WorldValue<bool> WatchingAd{false};

    virtual ~IAds() = default;
    /// Shows a rewarded video for `origin` (the placement name); `func` is paid once earned.
    virtual void ShowRewardVideo(RewardFunc func, const std::string& origin) = 0;
    /// Shows an interstitial; a given `func` (a rewarded interstitial) is paid when it closes.
    virtual void ShowInter(RewardFunc func, const std::string& origin) = 0;
};
