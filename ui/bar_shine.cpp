#include "ui/bar_shine.h"

#include "core/accessibility.h"
#include "platform/engine/object.h"

#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

void BarShine::Start() {
    if (rect == nullptr) rect = RectTransform::Of(gameObject());
    rect->anchoredPosition.x = minMaxX.x;
    // A glint is one of the flashes a player who asked for less motion is spared.
    if (Accessibility::ReducedMotion()) gameObject()->SetActive(false);
}

void BarShine::Update() {
    rect->anchoredPosition.x += speed * Time::deltaTime();
    if (rect->anchoredPosition.x > minMaxX.y) rect->anchoredPosition.x = minMaxX.x;
}
