#include "ui/bar_shine.h"

#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

void BarShine::Start() {
    if (rect == nullptr) rect = RectTransform::Of(gameObject());
    rect->anchoredPosition.x = minMaxX.x;
}

void BarShine::Update() {
    rect->anchoredPosition.x += speed * Time::deltaTime();
    if (rect->anchoredPosition.x > minMaxX.y) rect->anchoredPosition.x = minMaxX.x;
}
