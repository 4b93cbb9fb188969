/*
 * Switches the push button between a normal and a ready look and takes its levels. Initialize
 * picks the materials, loads the upgrade, listens for its ready event and starts the timer of the
 * free offer. From then on the event brings the ready look, while CheckForUpgrade and FreeLevelUp
 * both go through LevelUpButton, which stores the new level and restores the normal look. The
 * paths share valueUpgrade, which may stay null; the button then keeps its normal look and takes
 * no levels.
 */
#include "core/button_manager.h"

#include "core/i_push_upgrades.h"
#include "core/i_worlds.h"
#include "core/material_manager.h"
#include "core/player_currency.h"
#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "core/upgrade.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace {

/// Seconds the level-up effect stays out of the pool.
constexpr float kUpgradeEffectSeconds = 3.5f;
/// Volume of the upgrade's clip on a level-up.
constexpr float kLevelUpVolume = 0.5f;
/// Label texts while the phrase tables lack the labels.
constexpr const char* kNormalLabel = "PUSH";
constexpr const char* kUpgradeLabel = "UPGRADE!";

}  // namespace

void ButtonManager::Awake() {
    Singleton<ButtonManager>::Register(this, SingletonPolicy::KeepFirst);
}

void ButtonManager::OnDestroy() {
    if (!initialized) return;
    // The pointer alone cannot tell whether the upgrade still exists, so the weak token is tested
    // before the event is touched. Without it, a teardown that frees the upgrade first would end
    // in a call on freed memory.
    if (valueUpgrade != nullptr && !valueUpgradeAlive.expired()) {
        valueUpgrade->onReadyToUpgrade.Unsubscribe(this, &ButtonManager::SetButtonUpgradeReady);
    }
}

void ButtonManager::Initialize() {
    // A second run would subscribe to the ready event again and restart the wait for the free
    // offer.
    if (initialized) return;
    initialized = true;
    const MaterialManager* materials = MaterialManager::Instance();
    const bool flatkit = materials != nullptr && materials->ActiveStyle == MaterialStyle::Flatkit;
    normalButtonMat = flatkit ? normalButtonMat_flatkit : normalButtonMat_standard;
    upgradeButtonMat = flatkit ? upgradeButtonMat_flatkit : upgradeButtonMat_standard;

    // The normal look comes before the upgrade is examined, so that a stored ready mark can
    // replace it further down; the other way round it would wipe the ready look.
    SetButtonNormal();

    if (valueUpgrade == nullptr) {
        if (IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get()) {
            valueUpgrade = upgrades->ButtonValueUpgrade();
        }
    }
    if (valueUpgrade != nullptr) {
        valueUpgrade->Load();
        valueUpgrade->onReadyToUpgrade.Subscribe(this, &ButtonManager::SetButtonUpgradeReady);
        valueUpgradeAlive = valueUpgrade->onReadyToUpgrade.Alive();
        // A mark stored by an earlier session shows at once.
        if (valueUpgrade->ReadyToUpgrade) SetButtonUpgradeReady();
    }
    if (IWorlds* worlds = Hook<IWorlds>::Get()) worlds->Initialize();
    FreeUpgradeRefresh();
}

void ButtonManager::ShowLook(const std::shared_ptr<Material>& material, std::string& cache,
                             const std::string& phrase, const char* fallback, glm::vec4 top,
                             glm::vec4 bottom) {
    if (buttonRenderer != nullptr && material != nullptr)
        buttonRenderer->SetSharedMaterial(material);
    if (buttonPUSH == nullptr) return;
    // Each look has its own cache, so its phrase is looked up when that look first reaches a label
    // and the text is reused afterwards.
    if (cache == "null") cache = Localization::Get(phrase, fallback);
    buttonPUSH->text = cache;
    buttonPUSH->gradient = VertexGradient::TopBottom(top, bottom);
}

void ButtonManager::SetButtonUpgradeReady() {
    ShowLook(upgradeButtonMat, upgradePushTextStr, upgradePushPhrase, kUpgradeLabel,
             gradientTop_upgrade, gradientBottom_upgrade);
}

void ButtonManager::SetButtonNormal() {
    ShowLook(normalButtonMat, normalPushTextStr, normalPushPhrase, kNormalLabel, gradientTop_normal,
             gradientBottom_normal);
    if (!upgradeEffect.IsSet()) return;
    const SpawnManager* spawner = SpawnManager::Active();
    const Transform* pipe = spawner != nullptr ? spawner->GetSpawnTarget() : nullptr;
    // Without a spawner or a target the effect appears at the world origin, unrotated.
    const glm::vec3 at = pipe != nullptr ? pipe->Position() : glm::vec3(0.0f);
    const glm::quat facing = pipe != nullptr ? pipe->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (Object* effect = Pool::Spawn(upgradeEffect, at, facing)) {
        Pool::Despawn(effect, kUpgradeEffectSeconds);
    }
}

bool ButtonManager::UpgradeReady() const {
    return valueUpgrade != nullptr && valueUpgrade->ReadyToUpgrade;
}

void ButtonManager::CheckForUpgrade() {
    if (valueUpgrade != nullptr && valueUpgrade->ReadyToUpgrade) LevelUpButton();
}

void ButtonManager::LevelUpButton() {
    if (valueUpgrade == nullptr || valueUpgrade->gradualUnlock.IsMax()) {
        return;
    }
    valueUpgrade->level() += 1;
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->ResetButtonPresses();
    // The mark is cleared before Save so that the new level and the cleared mark are stored
    // together, and listeners are told only after both are in place.
    valueUpgrade->ReadyToUpgrade = false;
    valueUpgrade->Save();
    SetButtonNormal();
    onButtonValueChanged.Raise();
    if (SFXManager* sfx = SFXManager::Instance();
        sfx != nullptr && !valueUpgrade->upgradeClip.empty()) {
        sfx->PlayClipOneShot(&AudioClips::Get(valueUpgrade->upgradeClip), kLevelUpVolume);
    }
}

void ButtonManager::FreeUpgradeRefresh() {
    FreeUpgrade = false;
    // Dropping the pending call keeps a single countdown running; otherwise an older one could
    // bring the next offer before a full interval has passed.
    CancelInvoke();
    Invoke([this] { EnableFreeUpgrade(); }, freeUpgradeInterval);
}

void ButtonManager::EnableFreeUpgrade() {
    // At the maximum no further check is scheduled, so the chain of retries ends here.
    if (valueUpgrade == nullptr || valueUpgrade->IsMax()) return;
    // With the default values the checks run at 90 s, 100 s, 110 s and so on: a button that
    // reaches level 10 at 95 s gets its offer at 100 s.
    if (valueUpgrade->level() < minFreeUpgradeLevel) {
        Invoke([this] { EnableFreeUpgrade(); }, freeUpgradeRetryTime);
        return;
    }
    FreeUpgrade = true;
    onButtonValueChanged.Raise();
}

void ButtonManager::FreeLevelUp() {
    LevelUpButton();
    FreeUpgradeRefresh();
    // LevelUpButton raises the event while FreeUpgrade is still true, and not at all at the
    // maximum. This second call lets listeners see that the offer is gone.
    onButtonValueChanged.Raise();
}
