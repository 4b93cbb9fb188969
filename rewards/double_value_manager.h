// The "2x value" timer: every rewarded ad watched for it adds minutes, up to a most, and while
// time is left every looted coin is worth twice its value. The end time is stored, so the timer
// keeps running across restarts and while the game is closed. The manager also drives its window
// (the countdown, the share of the most that is left, the ad button and the pulsing income text)
// and the countdown on the play screen.
#pragma once

#include "core/i_double_value.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <string>
#include <string_view>

class Button;
class Image;
class Object;
class Text;

class DoubleValueManager : public Behaviour, public IDoubleValue {
public:
    static DoubleValueManager* Instance() { return Singleton<DoubleValueManager>::Get(); }

    /// The stored end time (UTC, through PPFS).
    static constexpr std::string_view BOOST_END_TIME_KEY = "BOOST_END_TIME";
    /// The placement of the rewarded video that adds time.
    static constexpr std::string_view kAdPlacement = "2x value boost";

    /// Minutes one ad adds, and the most the player can stack.
    float minutesPerAd = 10.0f;
    float maxMinutes = 40.0f;
    /// Range of the pulsing income text (font points) and its speed (points per second; the
    /// sign flips at each end).
    float minFontSize = 65.0f;
    float maxFontSize = 85.0f;
    float fontSpeed = 10.0f;

    /// The countdown in the window and on the play screen, and the play screen's countdown
    /// panel, shown only while the double value runs.
    Text* timer = nullptr;
    Text* outTimer = nullptr;
    Object* outTimerPanel = nullptr;
    /// The window's description, formatted with maxMinutes ({0}).
    Text* hypeDescription = nullptr;
    std::string hypeDescription_phrase = "double_value_description";
    /// The ad button's label, formatted with minutesPerAd ({0}).
    Text* buttonText = nullptr;
    std::string addMinutes_phrase = "double_value_add_minutes";
    Text* incomeText = nullptr;
    Object* window = nullptr;
    Button* adButton = nullptr;
    /// The time left as a share of maxMinutes, in the window and on the play screen.
    Image* timeProgress = nullptr;
    Image* outTimeProgress = nullptr;

    /// When the double value ends (UTC).
    DateTime endTime;

    /// Takes the slot (and answers the looting), reads the end time, writes the texts, starts the
    /// countdown and hides the window.
    void Awake() override;
    /// The income text pulses while the window is shown.
    void Update() override;

    /// Whether looted coins count twice now: the timer runs, or a doubling boost does.
    bool HasDoubleValue() const override;
    /// Whether the timer itself runs (its end time has not passed).
    bool TimerRunning() const;
    /// Seconds of double value left (0 once it ended).
    double SecondsLeft() const;
    /// Whether one more ad fits under maxMinutes (always, once the time ran out).
    bool CanAddInterval() const;

    /// The play screen's button: a light pulse, the displays brought up to date, the window.
    void ShowWindow();
    void HideWindow();
    /// The window's ad button: a light pulse and the rewarded video, which pays AddInterval.
    void AdButton();
    /// The ad's reward: the onboarding hears of the ad; minutesPerAd more (from now when the
    /// time had run out), never past maxMinutes from now; stored at once.
    void AddInterval();
    /// The countdowns, the ad button and the fills, from the end time and the clock.
    void UpdateUI();

private:
    /// Once a second while it runs, and once more when it has just ended.
    Routine Countdown();
};
