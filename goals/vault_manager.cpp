/*
 * Runs a chain of money boxes one at a time: the manager feeds received gold into the current
 * vault's data, and the object on the table draws that data. Start loads the chain and puts up the
 * first vault not yet claimed; VaultData's progress and completion events then drive VaultUI. A
 * claim goes from the button through the reward window to OnRewardClaimedCallback, which marks the
 * data claimed and has NextVault swap the object. The manager owns the VaultData, while VaultUI
 * and currentVault hold plain pointers into the chain.
 */
#include "goals/vault_manager.h"

#include "core/game_events_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
/// Lid opening angle (radians) and how fast it swings (per second).
constexpr float kLidOpen = 1.1f;
constexpr float kLidSpeed = 8.0f;
/// Height above the vault's foot where looted coins fly to (world units).
constexpr float kCoinDropHeight = 2.5f;

}  // namespace

// [SECTION] Vault display

void VaultUI::Init(VaultData* vault) {
    data = vault;
    if (data == nullptr) return;
    // The data outlives this object, since the manager keeps it in vaultDataSorted when NextVault
    // destroys the vault, so OnDestroy has to undo both subscriptions.
    data->OnProgress.Subscribe(this, &VaultUI::Data_OnProgress);
    data->OnCompleted.Subscribe(this, &VaultUI::Data_OnCompleted);
    if (rewardDisplay != nullptr)
        rewardDisplay->text = fmt::format("CLAIM <sprite=0> {}", data->reward.ToString());
    // The subscriptions are new, so a vault that was already full when loaded must be given here
    // the state Data_OnCompleted would give it.
    if (data->Completed) {
        if (progressBar != nullptr) progressBar->fillAmount = 1.0f;
        ShowAmounts(data->requiredAmount);
        if (claimButton != nullptr) claimButton->gameObject()->SetActive(true);
        wiggle = true;
    } else {
        if (progressBar != nullptr) progressBar->fillAmount = data->Fraction();
        ShowAmounts(data->collectedAmount);
        wiggle = false;
        if (claimButton != nullptr) claimButton->gameObject()->SetActive(false);
    }
}

void VaultUI::ShowAmounts(const BigNumber& collected) {
    if (progressDisplay != nullptr && data != nullptr)
        progressDisplay->text = fmt::format("<sprite=0> {} / {}", collected.ToString(),
                                            data->requiredAmount.ToString());
}

// Each arrival restarts the bounce and the full closing delay: with closeDelay at 1.5, gold at 0 s
// and again at 1 s keeps the lid open until 2.5 s.
void VaultUI::Data_OnProgress(float fraction) {
    boing = 1.0f;
    closeTimerDelay = closeDelay;
    isOpen = true;
    if (progressBar != nullptr) progressBar->fillAmount = fraction;
    if (data != nullptr) ShowAmounts(data->collectedAmount);
}

void VaultUI::Data_OnCompleted(VaultData* vault) {
    if (progressBar != nullptr) progressBar->fillAmount = 1.0f;
    if (vault != nullptr) ShowAmounts(vault->requiredAmount);
    if (claimButton != nullptr) claimButton->gameObject()->SetActive(true);
    wiggle = true;
}

// Only opens the window. The vault stays unclaimed until OnRewardClaimedCallback runs, so a press
// before that passes these checks again.
void VaultUI::ClaimReward() {
    if (data == nullptr || !data->Completed || data->Claimed) return;
    Services::Haptics().LightImpact();
    if (GUIManager* gui = Singleton<GUIManager>::Get())
        gui->ShowVaultRewardWindow(data->reward, [this] { OnRewardClaimedCallback(); });
}

void VaultUI::OnRewardClaimedCallback() {
    if (data == nullptr || data->Claimed) return;
    // Claim has to come before NextVault: CheckSpawnVault skips only vaults that are both
    // completed and claimed, so the same vault would otherwise go up again.
    data->Claim();
    if (VaultManager* manager = VaultManager::Instance()) manager->NextVault();
}

void VaultUI::Update() {
    const float dt = Time::deltaTime();
    // The lid closes closeDelay seconds after the last gold came in.
    if (isOpen) {
        closeTimerDelay -= dt;
        if (closeTimerDelay <= 0.0f) isOpen = false;
    }
    const float target = isOpen ? kLidOpen : 0.0f;
    // Covers a share of the remaining angle each frame: at dt 0.05 s the share is 0.4, so a closed
    // lid goes to 0.44 rad, then to 0.704. Without the cap at 1, a frame longer than 0.125 s would
    // carry the lid past its target.
    lidAngle += (target - lidAngle) * std::min(1.0f, dt * kLidSpeed);
    if (lid != nullptr)
        lid->SetLocalRotation(glm::angleAxis(-lidAngle, glm::vec3(1.0f, 0.0f, 0.0f)));
    boing = std::max(0.0f, boing - dt * 4.0f);
    if (body != nullptr) {
        // The sine is zero at boing 1 and 0, so the bounce starts and ends at normal size, and the
        // factor boing makes it die away. At boing 5/6 the squash is 0.1 (1.1 wide, 0.9 high); at
        // 0.5 it is -0.06, which stretches the body upward.
        const float squash = 0.12f * boing * std::sin(boing * glm::pi<float>() * 3.0f);
        body->SetLocalScale({1.0f + squash, 1.0f - squash, 1.0f + squash});
    }
    if (claimButton != nullptr) {
        // Resetting to zero keeps the idle button at scale 1 and lets each wiggle begin there; it
        // then swings between 0.94 and 1.06 about every 0.7 s.
        wiggleTime = wiggle ? wiggleTime + dt : 0.0f;
        const float s = 1.0f + (wiggle ? 0.06f * std::sin(wiggleTime * 9.0f) : 0.0f);
        claimButton->transform().SetLocalScale({s, s, 1.0f});
    }
}

void VaultUI::OnDestroy() {
    if (data == nullptr) return;
    data->OnProgress.UnsubscribeAll(this);
    data->OnCompleted.UnsubscribeAll(this);
}

// [SECTION] Manager

void VaultManager::Awake() {
    if (Singleton<VaultManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IVault>::Register(this);
}

void VaultManager::Start() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnAmountReceived.Subscribe(this, &VaultManager::OnAmountReceived);
    // The whole chain loads first, because CheckSpawnVault decides by Completed and Claimed. It is
    // then offered in order, and once one vault stands the later calls return at once.
    for (const auto& vault : vaultDataSorted)
        vault->Load();
    for (const auto& vault : vaultDataSorted) {
        vault->OnCompleted.Subscribe(this, &VaultManager::OnVaultCompleted);
        CheckSpawnVault(vault.get());
    }
}

void VaultManager::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnAmountReceived.UnsubscribeAll(this);
    for (const auto& vault : vaultDataSorted)
        vault->OnCompleted.UnsubscribeAll(this);
}

glm::vec3 VaultManager::CoinTargetPos() const {
    const glm::vec3 base = vaultPosition != nullptr ? vaultPosition->Position() : glm::vec3(0.0f);
    return base + coinTargetPosOffset;
}

// A completed but unclaimed vault still goes up, so that its reward can be claimed. If no object
// is built, spawnedVault and currentVault stay as they were.
void VaultManager::CheckSpawnVault(VaultData* vault) {
    if (vault == nullptr || (vault->Completed && vault->Claimed) || spawnedVault != nullptr) return;
    Object* object = vaultPrefab ? vaultPrefab() : BuildVault();
    if (object == nullptr) return;
    if (vaultPosition != nullptr) object->transform().SetParent(vaultPosition, false);
    if (VaultUI* ui = object->GetComponent<VaultUI>()) ui->Init(vault);
    spawnedVault = object;
    currentVault = vault;
}

void VaultManager::NextVault() {
    if (spawnedVault != nullptr) Object::Destroy(spawnedVault);
    // Cleared by hand, since CheckSpawnVault puts nothing up while it is set. Once the whole chain
    // is claimed it stays null and HasVault turns false.
    spawnedVault = nullptr;
    for (const auto& vault : vaultDataSorted)
        CheckSpawnVault(vault.get());
}

// Gold that arrives between a vault's completion and its claim counts toward no vault. After the
// last claim currentVault still points at that finished vault, and the same check turns gold away.
void VaultManager::OnAmountReceived(BigNumber amount) {
    if (currentVault != nullptr && !currentVault->Completed)
        currentVault->AddToCollectedAmount(amount);
}

// [SECTION] Building

VaultManager* VaultManager::Build(Object* managers, Transform* table, glm::vec3 position,
                                  const VaultsData& vaults) {
    // The position and the chain are filled in after AddComponent, so they are first used in
    // Start, not in Awake.
    VaultManager* manager = managers->AddComponent<VaultManager>();
    Object* stand =
        Object::Create("Vault Position", table != nullptr ? table->gameObject() : nullptr);
    stand->transform().SetPosition(position);
    manager->vaultPosition = &stand->transform();
    // Coins drop in from above the open lid, over the coins lying on the table.
    manager->coinTargetPosOffset = {0.0f, kCoinDropHeight, 0.0f};
    for (const VaultsData::Entry& entry : vaults.vaults) {
        auto vault = std::make_unique<VaultData>();
        vault->name = entry.name;
        vault->requiredAmount = entry.requiredAmount;
        vault->reward = entry.reward;
        manager->vaultDataSorted.push_back(std::move(vault));
    }
    return manager;
}

Object* VaultManager::BuildVault() {
    static const auto steel =
        Material::Create(Shader::Standard, "Vault Steel", {0.36f, 0.4f, 0.5f, 1.0f});
    static const auto gold =
        Material::Create(Shader::Standard, "Vault Gold", {1.0f, 0.78f, 0.2f, 1.0f});
    static const auto dark =
        Material::Create(Shader::Standard, "Vault Dark", {0.16f, 0.18f, 0.24f, 1.0f});
    Object* root = Object::Create("Vault");
    VaultUI* ui = root->AddComponent<VaultUI>();

    // The solid parts hang under Body, which Update scales for the bounce; the label is a child of
    // the root and keeps its size.
    Object* body = Object::Create("Body", root);
    ui->body = &body->transform();
    Object* box = Object::Create("Box", body);
    box->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    box->AddComponent<MeshRenderer>(Mesh::Box({1.6f, 1.2f, 1.2f}), steel);
    Object* door = Object::Create("Door", body);
    door->transform().SetLocalPosition({0.0f, 0.6f, -0.62f});
    door->transform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    door->AddComponent<MeshRenderer>(Mesh::Cylinder(0.42f, 0.06f), gold);
    Object* wheel = Object::Create("Wheel", body);
    wheel->transform().SetLocalPosition({0.0f, 0.6f, -0.67f});
    wheel->AddComponent<MeshRenderer>(Mesh::Torus(0.2f, 0.05f), dark);

    // The lid hinges on the back edge of the box.
    Object* hinge = Object::Create("Lid Hinge", body);
    hinge->transform().SetLocalPosition({0.0f, 1.2f, 0.6f});
    ui->lid = &hinge->transform();
    Object* lid = Object::Create("Lid", hinge);
    // Relative to the hinge this centres the lid over the box: z is 0.6 - 0.6 = 0, and y is 1.2 +
    // 0.08 = 1.28, so the underside of the 0.16 thick lid rests at 1.2, the box's top.
    lid->transform().SetLocalPosition({0.0f, 0.08f, -0.6f});
    lid->AddComponent<MeshRenderer>(Mesh::Box({1.7f, 0.16f, 1.3f}), dark);

    // The label over the box: progress, and the claim button once full.
    Object* label = Object::Create("Vault Label", root);
    label->transform().SetLocalPosition({0.0f, 2.1f, 0.0f});
    label->transform().SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(label)->sizeDelta = {300.0f, 130.0f};
    Image* track = WindowBuilder::Panel(label, "Vault Progress", {0.5f, 1.0f}, {290.0f, 50.0f},
                                        {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.5f}, 25.0f);
    track->raycastTarget = false;
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {282.0f, 42.0f},
                                       {0.0f, 0.0f}, kWhite, 21.0f);
    fill->gradient =
        VertexGradient::TopBottom({1.0f, 0.9f, 0.4f, 1.0f}, {0.95f, 0.6f, 0.12f, 1.0f});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    ui->progressBar = fill;
    ui->progressDisplay =
        WindowBuilder::Label(track->gameObject(), "Vault Count", {0.5f, 0.5f}, {280.0f, 44.0f},
                             {0.0f, 0.0f}, "", 28.0f, kWhite, TextAlignment::Center, true);
    ui->progressDisplay->autoSize = true;
    ui->progressDisplay->fontSizeMin = 12.0f;
    ui->progressDisplay->outlineWidth = 2.5f;
    ui->progressDisplay->outlineColor = {0.16f, 0.09f, 0.03f, 0.95f};
    Text* reward = nullptr;
    ui->claimButton =
        WindowBuilder::LookButton(label, "Claim Vault Button", {0.5f, 0.0f}, {260.0f, 66.0f},
                                  {0.0f, 0.0f}, ButtonLook::Green, "", 28.0f, &reward);
    ui->rewardDisplay = reward;
    ui->claimButton->onClick.Subscribe(ui, &VaultUI::ClaimReward);
    // Hidden until VaultUI::Init or Data_OnCompleted finds the vault full.
    ui->claimButton->gameObject()->SetActive(false);
    return root;
}
