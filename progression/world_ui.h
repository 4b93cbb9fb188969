// One entry of the map: a world's icon in its two colours, its number, and either its income per
// second (the world being played, or one whose companions farm while the player is away) or
// the button level it needs. Tapping an unlocked entry other than the current world enters it.
// While shown, a locked entry opens itself when the button reaches the level, and the current
// world's entry keeps its income up to date.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <string>

class Button;
class Image;
class Object;
class Text;
class WorldData;

class WorldUI : public Behaviour {
public:
    enum class uiState : int32_t { current = 0, otherLocked = 1, otherUnlocked = 2 };

    /// The icon (its gradient takes the world's two icon colours).
    Image* icon = nullptr;
    /// Income per second, or the required level.
    Text* cpsText = nullptr;
    Text* title = nullptr;
    Text* worldNumber = nullptr;
    /// Exactly one of these shows the entry's state.
    Object* isCurrentDisplay = nullptr;
    Object* farmingDisplay = nullptr;
    Object* lockedDisplay = nullptr;
    /// The road to the next world's entry.
    Object* road = nullptr;
    /// The entry's button (bound to LoadWorld by BuildEntry).
    Button* button = nullptr;
    /// "World {0}" (the number shown), the locked title and the income title, with their
    /// translations ("null" until looked up).
    std::string worldNumber_phrase = "world_number";
    std::string requiredLevel_phrase = "world_required_level";
    std::string averageIncome_phrase = "world_average_income";
    std::string worldNumberStr = "null";
    std::string requiredLevelStr = "null";
    std::string averageIncomeStr = "null";
    const WorldData* displayedWorld = nullptr;
    uiState state = uiState::otherLocked;

    /// Shows `world`: on the left, the icon's and the road's horizontal places are mirrored;
    /// the first entry (the last world, at the top) has no road.
    void Init(const WorldData* world, bool displayOnRight, bool isFirst);
    /// The entry's button: enters the world when it is unlocked and not the current one.
    void LoadWorld();
    /// The state, the number, the title and the income or required level.
    void UpdateStateUI();

    /// Keeps the entry fresh while it is shown.
    void OnEnable() override;

    /// The map's plain entry template: an object with a WorldUI and its parts, button bound.
    static Object* BuildEntry();

private:
    int WorldIndex() const;
    void WriteIncome();
    Routine RefreshWhileShown();
};
