// The base of the controls a finger works (Button, Slider): the interactable switch, the
// state the control shows (normal, pressed, disabled…) and the colour tint of its target
// graphic for each state. Pointer presses reach it from the UiSystem.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class Graphic;
class UiSystem;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// The target graphic's tint per state.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Seconds a change of tint takes.
    float fadeDuration = 0.1f;

    /// The tint for a state, times colorMultiplier.
    glm::vec4 For(SelectionState state) const;
};

class Selectable : public Behaviour {
public:
    Selectable();
    ~Selectable() override;

    bool interactable = true;
    /// The graphic tinted by the state (nullptr: the first graphic on this object).
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;

    /// Interactable, enabled on an active object, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    /// The state shown now.
    SelectionState CurrentState() const { return shown; }
    Graphic* TargetGraphic() const;

    /// A pointer went down on it (only while it is interactable).
    virtual void OnPointerDown(glm::vec2 screenPoint);
    /// The pointer that went down on it moved.
    virtual void OnPointerDrag(glm::vec2 screenPoint) { (void)screenPoint; }
    /// That pointer went up; `over` tells whether it is still over this control.
    virtual void OnPointerUp(glm::vec2 screenPoint, bool over);
    /// The press ends without effect (the finger started scrolling instead).
    void CancelPress();

    void Start() override;
    void Update() override;

protected:
    /// Shows a new state: by default tints the target graphic with the state's colour.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Re-evaluates the state and shows it when it changed.
    void RefreshState(bool instant = false);

private:
    SelectionState Evaluate() const;

    UiSystem* system;
    bool pressed = false;
    SelectionState shown = SelectionState::Normal;
};
