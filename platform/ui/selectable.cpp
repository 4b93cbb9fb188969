/*
 * Derives the shown state from two inputs, the press flag and whether the control may take input,
 * and fades the target graphic to that state's tint. Pointer calls change the flag and then call
 * RefreshState, which passes only real changes on to DoStateTransition. Update repeats the check
 * each frame.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

glm::vec4 ColorBlock::For(SelectionState state) const {
    glm::vec4 tint = normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = normalColor;
            break;
        case SelectionState::Highlighted:
            tint = highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = pressedColor;
            break;
        case SelectionState::Selected:
            tint = selectedColor;
            break;
        case SelectionState::Disabled:
            tint = disabledColor;
            break;
    }
    // The multiplier scales alpha as well: 0.5 turns an opaque tint half transparent.
    return tint * colorMultiplier;
}

Selectable::Selectable() : system(UiSystem::Current()) {}

Selectable::~Selectable() {
    if (system != nullptr) system->Forget(this);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic != nullptr ? targetGraphic : GetComponent<Graphic>();
}

// Being disabled wins over a press. Highlighted and Selected have tints but are not produced here.
SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState state = Evaluate();
    if (state == shown && !instant) return;
    // Stored before the transition, so an override that asks CurrentState already gets the new
    // state.
    shown = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (Graphic* graphic = TargetGraphic()) {
        graphic->CrossFadeColor(colors.For(state), instant ? 0.0f : colors.fadeDuration);
    }
}

void Selectable::OnPointerDown(glm::vec2 screenPoint) {
    (void)screenPoint;
    pressed = true;
    RefreshState();
}

void Selectable::OnPointerUp(glm::vec2 screenPoint, bool over) {
    (void)screenPoint;
    (void)over;
    pressed = false;
    RefreshState();
}

void Selectable::CancelPress() {
    pressed = false;
    RefreshState();
}

// The state starts out as Normal, so without the instant flag a normal control would skip its
// first tint.
void Selectable::Start() {
    RefreshState(true);
}

// Clearing the flag, not just showing Disabled, keeps the control from springing back to Pressed
// when it is enabled again under the same finger.
void Selectable::Update() {
    // A press ends when the control stops taking input under the finger.
    if (pressed && !IsInteractable()) pressed = false;
    // The switch is a plain field and groups above can change too, so the state is polled.
    RefreshState();
}
