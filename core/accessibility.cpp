/*
 * Holds no copy of either setting: getters read the store each time, and Apply turns the stored
 * percentage into the interface's scale, 125 becoming 1.25.
 */
#include "core/accessibility.h"

#include "platform/store/prefs.h"
#include "platform/ui/text.h"

#include <algorithm>

bool Accessibility::ReducedMotion() {
    return Prefs::GetIntIn(kReducedMotionKey, 0, 1, 0) == 1;
}

void Accessibility::SetReducedMotion(bool reduced) {
    Prefs::SetInt(kReducedMotionKey, reduced ? 1 : 0);
}

int Accessibility::TextSize() {
    return Prefs::GetIntIn(kTextSizeKey, kMinTextSize, kMaxTextSize, kMinTextSize);
}

void Accessibility::SetTextSize(int percent) {
    Prefs::SetInt(kTextSizeKey, std::clamp(percent, kMinTextSize, kMaxTextSize));
    Apply();
}

int Accessibility::NextTextSize() {
    const int now = TextSize();
    // Needs kTextSizes in ascending order: 100 or 110 gives 125, while 150 finds nothing larger
    // and wraps.
    for (int size : kTextSizes) {
        if (size > now) return size;
    }
    return kTextSizes[0];
}

void Accessibility::Apply() {
    Text::sizeScale = static_cast<float>(TextSize()) / 100.0f;
}
