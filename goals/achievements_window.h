// The achievements window: a scrolling list with one row per chain and a claim-all button, and
// the achievements button of the main screen with its wiggling marker. A row shows the link's
// title, its progress as "current / target" over a bar, and either its claim button with the
// reward or, once claimed, a check mark.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <glm/vec2.hpp>

class Achievement;
class AchievementManager;
class Animator;
class Button;
class GUIManager;
class Image;
class Object;
class Text;
class Transform;

/// One row of the window.
class AchievementUI : public Behaviour {
public:
    Text* title = nullptr;
    Text* progressCount = nullptr;
    Text* claimText = nullptr;
    /// Shown once claimed, in place of the claim button.
    Object* checkmark = nullptr;
    Image* progressFill = nullptr;
    /// What the chain follows (an upgrade's icon, a coin, a star).
    Image* picture = nullptr;
    Button* claimButton = nullptr;
    Achievement* achievement = nullptr;

    /// Shows `achi` and follows its progress and the claim-all button.
    void Initialize(Achievement* achi);
    /// Redraws the row (only while the achievements window is open).
    void UpdateUI();
    void UpdateUI(Achievement* achi);
    /// Claims the row when it is completed and not claimed yet.
    void OnClaimAll();
    /// The claim button: marks the link claimed, starts its reward, a light pulse.
    void GetReward();

    void OnEnable() override;
    void OnDestroy() override;

private:
    AchievementManager* manager = nullptr;
    bool following = false;
};

class AchievementsWindow : public Behaviour {
public:
    /// The object name of the main screen's achievements button.
    static constexpr const char* kButton = "Achievements Button";

    static AchievementsWindow* Instance() { return Singleton<AchievementsWindow>::Get(); }

    /// The list the rows go in, and the builder of one row (an object with an AchievementUI).
    Transform* content = nullptr;
    Pool::Factory achievementUIprefab;

    void Awake() override;

    /// A new row for `achievement` at the end of the list.
    AchievementUI* AddAchievementUI(Achievement* achievement);

    /// The achievements window, closed, on `canvas` (the overlay canvas's object), plugged into
    /// `gui`, with its claim-all button handed to `manager`.
    static AchievementsWindow* BuildWindow(Object* canvas, GUIManager& gui,
                                           AchievementManager& manager);
    /// One row of the list.
    static Object* BuildRow();
    /// The main screen's achievements button under `parent`, at `position` from the top right
    /// corner; its marker's animator goes to `manager`.
    static Button* BuildButton(Object* parent, glm::vec2 position, GUIManager& gui,
                               AchievementManager& manager);
};
