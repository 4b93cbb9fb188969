// The flap button of the flappy level. While a run is set up, the first press starts play; every
// later press flaps the coin. Presses outside the flappy area or after the coin has hit
// something are ignored.
#pragma once

#include "bonus/bonus_button.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"

class FlappyCoinManager;

class FlappyButton : public BonusButton {
public:
    static FlappyButton* Instance() { return Singleton<FlappyButton>::Get(); }

    /// Flaps since the last analytics report ("tracker:flappyButton", sent by the run's manager,
    /// which stays awake while the area is hidden).
    static inline WorldValue<int> buttonPresses{0};

    /// The run the button plays (set when the level is built).
    FlappyCoinManager* manager = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// What a press does now (a finger on the cap, or the space bar).
    void Press();
    void Lift();

protected:
    void OnButtonDown() override { Press(); }
    void OnButtonUp() override { Lift(); }

private:
    FlappyCoinManager* Manager() const;
};
