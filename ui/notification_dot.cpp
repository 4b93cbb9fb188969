/*
 * Lets a caller switch the registered dot's object through a static call, without holding a
 * pointer to it.
 */
#include "ui/notification_dot.h"

#include "platform/engine/object.h"

void NotificationDot::Awake() {
    Singleton<NotificationDot>::Register(this, SingletonPolicy::KeepFirst);
}

void NotificationDot::ToggleNotification(bool status) {
    if (NotificationDot* dot = Active()) dot->gameObject()->SetActive(status);
}
