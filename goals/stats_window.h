// The statistics window: every lifetime total of the player, one line each with its label and
// its value in the game's number notation, kept current while the window is open; and the
// main screen's button that opens it.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class Button;
class GUIManager;
class Object;
class Text;

class StatsWindow : public Behaviour {
public:
    /// The object name of the main screen's statistics button.
    static constexpr const char* kButton = "Statistics Button";

    /// Seconds between two redraws while open.
    float refreshInterval = 0.25f;

    /// One value text per total, in the order of StatManager::AllTotals.
    std::vector<Text*> values;

    /// Writes every total at once when the window opens, then keeps them current.
    void OnEnable() override;
    void Update() override;

    /// The value text of a total: "<sprite=0> " before gold, the display text of the number.
    static std::string ValueText(const char* key, const BigNumber& value);

    /// The statistics window, closed, on `canvas` (the overlay canvas's object), plugged into
    /// `gui`.
    static StatsWindow* BuildWindow(Object* canvas, GUIManager& gui);
    /// The main screen's statistics button under `parent`, at `position` from the top right
    /// corner.
    static Button* BuildButton(Object* parent, glm::vec2 position, GUIManager& gui);

private:
    void Write();

    double nextRefresh = 0.0;
};
