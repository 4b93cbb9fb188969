// Fades, locks or hides a whole branch of the interface at once: a window, a menu button group
// that the onboarding reveals. Opacity multiplies down the hierarchy; a group that is not
// interactable (or does not block the pointer) makes every element below it so too.
#pragma once

#include "platform/engine/behaviour.h"

class Object;

class CanvasGroup : public Component {
public:
    /// Opacity, 0 … 1, multiplied with the groups above.
    float alpha = 1.0f;
    /// Buttons and sliders below it take input only when every group above is interactable.
    bool interactable = true;
    /// Graphics below it catch the pointer only when every group above blocks it.
    bool blocksRaycasts = true;
    /// Stops the groups above this one from counting for the elements below it.
    bool ignoreParentGroups = false;

    /// What the groups on `object` and above it allow together.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// Every live, enabled group from `object` up (to a group that ignores its parents) combined.
    static Effect EffectOn(const Object* object);
    /// `effect` after the enabled groups on `object` itself; `stop` becomes true when one of
    /// them ignores the groups above.
    static Effect Combine(Effect effect, const Object* object, bool& stop);
};
