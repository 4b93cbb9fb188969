// The chain of vaults: a money box stands on the table, looted coins fly into it and every
// amount of gold received counts toward it (the player keeps the gold) until it is full. A full
// vault shows its claim button; the claim opens the reward window with the vault's reward, and
// once that is paid the next vault of the chain is put up. After the last one, coins fly to the
// balance again.
#pragma once

#include "core/big_number.h"
#include "core/i_vault.h"
#include "goals/vault_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

class Button;
class Image;
class Object;
class Text;
class Transform;

/// The vault on the table: its progress, its reward and claim button, and its lid, which opens
/// while gold comes in and closes closeDelay seconds after the last.
class VaultUI : public Behaviour {
public:
    Text* progressDisplay = nullptr;
    Text* rewardDisplay = nullptr;
    Image* progressBar = nullptr;
    Button* claimButton = nullptr;
    /// The lid's hinge and the box that bounces when gold comes in.
    Transform* lid = nullptr;
    Transform* body = nullptr;
    /// Seconds the lid stays open after the last gold.
    float closeDelay = 1.5f;
    float closeTimerDelay = 0.0f;
    bool isOpen = false;
    /// The claim button wiggles while the vault waits to be claimed.
    bool wiggle = false;
    VaultData* data = nullptr;

    void Init(VaultData* vault);
    /// The claim button: the reward window with the vault's reward.
    void ClaimReward();
    /// The reward window has paid: the vault is claimed and the next one goes up.
    void OnRewardClaimedCallback();
    void Data_OnProgress(float fraction);
    void Data_OnCompleted(VaultData* vault);

    void Update() override;
    void OnDestroy() override;

private:
    void ShowAmounts(const BigNumber& collected);
    float lidAngle = 0.0f;
    float boing = 0.0f;
    float wiggleTime = 0.0f;
};

class VaultManager : public Behaviour, public IVault {
public:
    static VaultManager* Instance() { return Singleton<VaultManager>::Get(); }

    /// Where vaults stand.
    Transform* vaultPosition = nullptr;
    glm::vec3 coinTargetPosOffset{0.0f, 1.0f, 0.0f};
    /// The chain, in order.
    std::vector<std::unique_ptr<VaultData>> vaultDataSorted;
    /// Builds the vault object put on the table (it carries a VaultUI).
    std::function<Object*()> vaultPrefab;
    VaultData* currentVault = nullptr;
    Object* spawnedVault = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Whether a vault stands on the table (looted coins then fly into it).
    bool HasVault() const override { return spawnedVault != nullptr; }
    /// The world point looted coins fly to while a vault stands.
    glm::vec3 CoinTargetPos() const override;
    /// Puts `vault` up unless it is done with, or a vault already stands.
    void CheckSpawnVault(VaultData* vault);
    /// Takes the vault off the table and puts up the next one not done with.
    void NextVault();
    void OnAmountReceived(BigNumber amount);

    /// The vault manager on `managers`, with the chain of `vaults`, putting its vaults at
    /// `position` on `table`.
    static VaultManager* Build(Object* managers, Transform* table, glm::vec3 position,
                               const VaultsData& vaults);
    /// One procedural vault: a steel box with a gold door, a lid on a hinge and its label.
    static Object* BuildVault();

private:
    void OnVaultCompleted(VaultData*) {}
};
