// The hit button of the rhythm game: while the rhythm area is shown and nothing loads, a finger
// on it (not over the interface) or the space bar hits the oldest note in reach.
#pragma once

#include "bonus/bonus_button.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"

class RhythmManager;

class RhythmButton : public BonusButton {
public:
    static RhythmButton* Active() { return Singleton<RhythmButton>::Get(); }

    /// A finger or the key holds the button.
    static inline WorldValue<bool> PressingButton{false};

    /// The run the button plays (set when the level is built).
    RhythmManager* manager = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// The cap goes in and the oldest note in reach is hit.
    void Push();
    /// The cap goes back out.
    void Release();

protected:
    void OnButtonDown() override;
    void OnButtonUp() override;

private:
    bool AcceptsPresses() const;
};
