// A control that does one thing when tapped: every window toggle, claim and buy of the game.
// A tap is a press and a release over the same button; scripts and bots tap it with Click().
#pragma once

#include "platform/events/event.h"
#include "platform/ui/selectable.h"

class Button : public Selectable {
public:
    /// Raised once per click.
    Event<> onClick;

    /// Clicks the button as a tap would: raises onClick when it is interactable. Returns
    /// whether it did.
    bool Click();

    void OnPointerUp(glm::vec2 screenPoint, bool over) override;
};
