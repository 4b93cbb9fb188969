/*
 * Walks the children in order with a running cursor and writes their anchors, pivots and
 * positions, which RectTransform then turns into rectangles. ContentLength() sums the same lengths
 * without moving anything. Both skip inactive children, so hiding a row closes its gap.
 */
#include "platform/ui/layout_group.h"

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace {

bool Counts(const Transform* child) {
    return child->gameObject()->ActiveSelf();
}

}  // namespace

float LayoutGroup::ContentLength() const {
    const bool vertical = axis == LayoutAxis::Vertical;
    const int along = vertical ? 1 : 0;
    float length = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    int counted = 0;
    const Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const Transform* child = t.Child(i);
        if (!Counts(child)) continue;
        if (const auto* rt = child->gameObject()->GetComponent<RectTransform>()) {
            length += rt->sizeDelta[along];
        }
        // A child without a RectTransform adds no length here but still takes its spacing.
        ++counted;
    }
    if (counted > 1) length += spacing * static_cast<float>(counted - 1);
    return length;
}

void LayoutGroup::Apply() {
    const bool vertical = axis == LayoutAxis::Vertical;
    const int along = vertical ? 1 : 0;
    const int across = 1 - along;
    // A vertical list starts at the top edge and runs down; a horizontal one starts at the left.
    const float start = vertical ? 1.0f : 0.0f;
    const float direction = vertical ? -1.0f : 1.0f;
    const float lead = vertical ? padding.top : padding.left;
    const float acrossLow = vertical ? padding.left : padding.bottom;
    const float acrossHigh = vertical ? padding.right : padding.top;

    float cursor = lead;
    Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* child = t.Child(i);
        if (!Counts(child)) continue;
        RectTransform* rt = RectTransform::Of(child->gameObject());
        rt->anchorMin[along] = start;
        rt->anchorMax[along] = start;
        rt->pivot[along] = start;
        // With top padding 10, spacing 5 and rows 40 high, the first two rows land at -10 and -55.
        rt->anchoredPosition[along] = direction * cursor;
        if (stretchAcross) {
            rt->anchorMin[across] = 0.0f;
            rt->anchorMax[across] = 1.0f;
            rt->pivot[across] = 0.5f;
            // The anchors span the group, so the size is a negative remainder. Paddings of 10 and
            // 30 in a group 200 wide give size 160 and offset -10, which is 10 to 170.
            rt->sizeDelta[across] = -(acrossLow + acrossHigh);
            rt->anchoredPosition[across] = (acrossLow - acrossHigh) * 0.5f;
        } else {
            rt->anchorMin[across] = crossAlignment;
            rt->anchorMax[across] = crossAlignment;
            rt->pivot[across] = crossAlignment;
            // Alignment 0 keeps the low padding, 1 the high padding, and 0.5 shifts by half their
            // difference.
            rt->anchoredPosition[across] =
                acrossLow * (1.0f - crossAlignment) - acrossHigh * crossAlignment;
        }
        cursor += rt->sizeDelta[along] + spacing;
    }
    // Comes after the loop, which gave a RectTransform to active children that lacked one, so
    // their lengths are now counted.
    if (fitContent) RectTransform::Of(gameObject())->sizeDelta[along] = ContentLength();
}
