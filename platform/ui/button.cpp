/*
 * Turns a release into a click only when the press began here and ends here.
 */
#include "platform/ui/button.h"

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerUp(glm::vec2 screenPoint, bool over) {
    // Read before the base handler runs, so that call cannot affect the test below.
    const bool wasPressed = IsPressed();
    Selectable::OnPointerUp(screenPoint, over);
    if (wasPressed && over) Click();
}
