// The piggy-bank level, built into the pig area: the bowling lane with its reward sections, the
// pig at its near end, the power bar over the lane, the big deposit/bowl button and the level's
// own camera and screen (what to press, what the pig holds, what a bowl pays). On the main
// screen it adds the pig's menu button (it wiggles while a fill is affordable) and, over the
// level, the way back to the table.
//
// Pig area coordinates: the area root's origin is the pig's spot on the lane; +z runs down the
// lane, away from the camera.
#pragma once

#include "core/big_number.h"

#include <glm/vec3.hpp>

#include <vector>

class Camera;
class Canvas;
class GUIManager;
class LevelManager;
class Object;
class PigButton;
class PigManager;
class PiggyBank;
class PowerSelector;
class Text;

struct PigLevelParts {
    PigManager* manager = nullptr;
    PiggyBank* bank = nullptr;
    PigButton* button = nullptr;
    PowerSelector* power = nullptr;
    Camera* camera = nullptr;
    /// The menu button on the main screen that opens the pig area.
    Object* menuButton = nullptr;
};

class PigLevel {
public:
    /// Layers of the button's collider and of the power bar (the arrow's tip meets only the
    /// blocks).
    static constexpr int kPigButtonLayer = 20;
    static constexpr int kPowerBarLayer = 21;
    /// The rolling pig and the coins standing on the lane pass through each other: a reward
    /// bursts when the lane has carried it to the pig, never by pushing the pig away.
    static constexpr int kPigLayer = 22;
    static constexpr int kLaneRewardLayer = 23;
    /// The pig's resting centre above the lane, in area coordinates.
    static constexpr glm::vec3 kPigRest{0.0f, 1.0f, 0.0f};

    /// Builds the level into `levels`' pig area, with `tableCamera` the camera it stands in for
    /// and `tableButtons` the main-screen parts it hides while it shows, and its menu button on
    /// `overlay` plugged into `gui`.
    static PigLevelParts Build(LevelManager& levels, Camera& tableCamera,
                               std::vector<Object*> tableButtons, Canvas& overlay, GUIManager& gui);
};
