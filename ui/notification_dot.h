// The one attention dot of the main screen: a red dot that tells the player something waits
// for them (a reward to claim, a new world). Whoever has news switches it on and off.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class NotificationDot : public Behaviour {
public:
    static NotificationDot* Active() { return Singleton<NotificationDot>::Get(); }

    void Awake() override;

    /// Shows (true) or hides the dot's object; nothing without a dot.
    static void ToggleNotification(bool status);
};
