/*
 * Folds the canvas groups on an object and its ancestors into one effect, walking upward until the
 * root or a group that ignores its parents. Alphas multiply, so 0.5 under 0.5 gives 0.25, and one
 * false switches a flag off.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/object.h"

#include <glm/common.hpp>

CanvasGroup::Effect CanvasGroup::Combine(Effect effect, const Object* object, bool& stop) {
    for (const auto& component : object->Components()) {
        const auto* group = Object::As<const CanvasGroup>(component.get());
        if (group == nullptr || !group->IsActiveAndEnabled()) continue;
        effect.alpha *= glm::clamp(group->alpha, 0.0f, 1.0f);
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // Ends the climb after this object; its remaining groups still count.
        if (group->ignoreParentGroups) stop = true;
    }
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Object* object) {
    Effect effect;
    bool stop = false;
    for (const Transform* t = &object->transform(); t != nullptr && !stop; t = t->Parent()) {
        effect = Combine(effect, t->gameObject(), stop);
    }
    return effect;
}
