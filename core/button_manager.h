// The push button's own progression. After enough pushes in a world the button value upgrade is
// marked ready; the button then shows its ready look (material, label, label colours) and the
// next push levels it up, raising the push value. Every so often a free level-up is offered for
// watching an ad.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"
#include "platform/pool/pool.h"
#include "platform/render/material.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

class MeshRenderer;
class Text;
class Upgrade;

class ButtonManager : public Behaviour {
public:
    static ButtonManager* Instance() { return Singleton<ButtonManager>::Get(); }

    /// The button value upgrade (the upgrade manager's unless set).
    Upgrade* valueUpgrade = nullptr;
    /// A free level-up is on offer.
    bool FreeUpgrade = false;
    /// Called when the button's value or the free offer changes.
    Event<> onButtonValueChanged;
    /// Seconds before a free level-up is offered, and between two checks while the button is
    /// below minFreeUpgradeLevel.
    float freeUpgradeInterval = 90.0f;
    float freeUpgradeRetryTime = 10.0f;
    int minFreeUpgradeLevel = 10;

    MeshRenderer* buttonRenderer = nullptr;
    std::shared_ptr<Material> normalButtonMat_standard;
    std::shared_ptr<Material> upgradeButtonMat_standard;
    std::shared_ptr<Material> normalButtonMat_flatkit;
    std::shared_ptr<Material> upgradeButtonMat_flatkit;
    /// The pair of the active art style.
    std::shared_ptr<Material> normalButtonMat;
    std::shared_ptr<Material> upgradeButtonMat;
    /// The label on the button, its phrases and the cached texts ("null": not looked up yet).
    Text* buttonPUSH = nullptr;
    std::string normalPushPhrase = "push_button_label";
    std::string upgradePushPhrase = "push_button_upgrade_label";
    std::string normalPushTextStr = "null";
    std::string upgradePushTextStr = "null";
    /// The label's gradient colours in the two looks.
    glm::vec4 gradientTop_normal{1.0f};
    glm::vec4 gradientBottom_normal{0.85f, 0.85f, 0.85f, 1.0f};
    glm::vec4 gradientTop_upgrade{1.0f, 0.95f, 0.5f, 1.0f};
    glm::vec4 gradientBottom_upgrade{1.0f, 0.7f, 0.1f, 1.0f};
    /// Played at the pipe when the button returns to its normal look.
    ObjectTemplate upgradeEffect;

    void Awake() override;
    void OnDestroy() override;

    /// Start of the game scene (from the time manager): the art style's materials, the normal
    /// look, the upgrade and its ready notice, the push listener, the worlds, the free offer.
    void Initialize();
    /// The reward of the free-upgrade ad: one level, and the offer starts over.
    void FreeLevelUp();
    /// One level up unless at the curve's maximum: the push count starts over, the normal look
    /// returns and the upgrade's clip plays.
    void LevelUpButton();
    /// The button value upgrade is marked ready (the ready look shows).
    bool UpgradeReady() const;
    /// Takes a level when the upgrade is marked ready; the button calls it after announcing a
    /// push that began with the mark set.
    void CheckForUpgrade();

private:
    void SetButtonUpgradeReady();
    void SetButtonNormal();
    void FreeUpgradeRefresh();
    void EnableFreeUpgrade();
    void ShowLook(const std::shared_ptr<Material>& material, std::string& cache,
                  const std::string& phrase, const char* fallback, glm::vec4 top, glm::vec4 bottom);

    bool initialized = false;
    /// Expires with the upgrade subscribed to, which the upgrade manager may free first.
    std::weak_ptr<const void> valueUpgradeAlive;
};
