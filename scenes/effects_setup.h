// The game's decorations and presentation effects: the sparkle shower from the pipe when a
// reward is claimed (the window manager's reward claimed effect), the shine that sweeps the
// button level's bar, the buttons whose frame and icon tint together when pressed, and the
// loading screen's spinning icon; and the accessibility rows of the settings window.
#pragma once

#include <glm/vec2.hpp>

#include <string>

class MultiImageButton;
class Object;
struct GameSceneParts;
enum class ButtonLook;

class EffectsSetup {
public:
    /// Pool template of the reward claimed effect.
    static constexpr const char* kRewardClaimedEffect = "Reward Claimed Effect";
    /// Object names of the button level bar's shine and of the loading screen's icon.
    static constexpr const char* kBarShine = "Shine";
    static constexpr const char* kLoadingIcon = "Loading Icon";
    /// The settings window's accessibility rows.
    static constexpr const char* kReducedMotionRow = "reduced_motion";
    static constexpr const char* kTextSizeRow = "text_size";

    /// Wires the effects into a built game scene (the windows and the main screen first).
    static void Build(GameSceneParts& parts);
    /// A button in a look with an icon from the atlas on its face; lip, face and icon tint
    /// together with its state. Laid out like WindowBuilder's pieces.
    static MultiImageButton* IconButton(Object* parent, const std::string& name, glm::vec2 anchor,
                                        glm::vec2 size, glm::vec2 position, ButtonLook look,
                                        const std::string& sprite, glm::vec2 iconSize);
    /// The spinning icon under the loading screen's bar.
    static void BuildLoadingIcon(Object* screen);
};
