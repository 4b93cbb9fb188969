#include "ui/bar_shine.h"

#include "core/accessibility.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

void BarShine::Start() {
    if (rect == nullptr) rect = RectTransform::Of(gameObject());
    rect->anchoredPosition.x = minMaxX.x;
    resting = Accessibility::ReducedMotion();
}

void BarShine::Update() {
    if (!resting) rect->anchoredPosition.x += speed * Time::deltaTime();
    if (rect->anchoredPosition.x > minMaxX.y || resting) {
        rect->anchoredPosition.x = minMaxX.x;
        // A glint is one of the flashes a player who asked for less motion is spared: it
        // waits at the start of its range (off the bar) while the setting is on.
        resting = Accessibility::ReducedMotion();
    }
}
