/*
 * Keeps the lane of reward sections and runs a bowl from the chosen power to the return to the
 * table. PowerSelected starts BowlPig, a routine that rolls frame by frame, counts the lane levels
 * passed, waits, hands the reward to the window, resets the pig and lays out the next lane. The
 * routine and the scene-change handler share spawnedSections: its front entry measures the
 * distance rolled, and an empty list means that no lane is laid out. lastFirstLevel, which is
 * stored, decides the level the next lane begins with.
 */
#include "bonus/pig_manager.h"

#include "bonus/piggy_bank.h"
#include "core/button_anim_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

/// A power this close to 1 is a perfect bowl.
constexpr float kPerfectTolerance = 1e-5f;

Rigidbody* BodyOf(Transform* pig) {
    return pig != nullptr ? pig->gameObject()->GetComponent<Rigidbody>() : nullptr;
}

void Show(Object* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}

void MoveTo(Transform* moved, const Transform* place) {
    if (moved != nullptr && place != nullptr)
        moved->SetPositionAndRotation(place->Position(), place->Rotation());
}

}  // namespace

std::string PigManager::REWARD_ID_KEY(int level) {
    return fmt::format("PIG_REWARD_ID_{}", level);
}

// Linear between the two ends and not clamped, so `power` has to stay within 0 … 1: with 3.5 and
// 10, a power of 0.5 gives 6.75.
float PigManager::MultiplierFor(float power) const {
    return glm::mix(minMaxMultiplier.x, minMaxMultiplier.y, power);
}

int PigManager::LevelsPassed(float travelled) const {
    // A section counts as passed once it is beyond world z 0, and section i starts at
    // sectionStartZ + i × sectionDepth. With 15 and 3, travelling 19 gives 1.33, rounded up to 2:
    // the sections from 15 and 18 are past, the one from 21 is not. Travelling 15 or less gives 0.
    const float levels = (travelled - sectionStartZ) / sectionDepth;
    return levels > 0.0f ? static_cast<int>(std::ceil(levels)) : 0;
}

void PigManager::Awake() {
    if (!Singleton<PigManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    lastFirstLevel = Prefs::GetCount(LAST_FIRST_LEVEL);
    Show(speedLines, false);
    PigToRest();
}

void PigManager::Start() {
    // A second manager turned away in Awake must not subscribe, or each event would be handled
    // twice.
    if (Instance() != this) return;
    const ButtonAnimManager* animations = ButtonAnimManager::Instance();
    const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
    if (pigButtonAnim != nullptr && style != nullptr) pigButtonAnim->SetController(style->anim);
    if (Rigidbody* body = BodyOf(piggyBank)) body->SetIsKinematic(true);
    // The stored run has to be loaded before the check below. Until then deposit and target hold
    // the same default, so nothing would seem to be missing and an empty balance would count as
    // enough.
    if (PiggyBank* pig = PiggyBank::Instance()) pig->Init();
    UpdateNotificationDot();
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Subscribe(this, &PigManager::OnGameplaySceneChanged);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &PigManager::UpdateNotificationDot);
}

void PigManager::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Unsubscribe(this, &PigManager::OnGameplaySceneChanged);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this,
                                                           &PigManager::UpdateNotificationDot);
}

void PigManager::UpdateNotificationDot() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const PiggyBank* pig = PiggyBank::Instance();
    if (currency == nullptr || pig == nullptr) return;
    // A full pig lacks nothing, so it counts as affordable even with an empty balance. The signal
    // below goes out on each call while this holds, not only when it turns true.
    const bool affordable = currency->TotalCoinRawValueBalance() >= pig->DepositToReachTarget();
    if (affordable) {
        if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnPigReady.Raise();
    }
    if (pigButtonAnim != nullptr) pigButtonAnim->SetBool(wiggle, affordable);
}

void PigManager::OnGameplaySceneChanged() {
    UpdateNotificationDot();
    // The lane is laid out the first time the pig area shows.
    if (PigAreaActive() && spawnedSections.empty()) SetupVisualRewards();
    const PiggyBank* pig = PiggyBank::Instance();
    // The lane shows in the pig area whenever the pig is full or rolling; the piles step aside
    // for it when they are on.
    const bool lane =
        PigAreaActive() && pig != nullptr && pig->CurrentState() != PigState::Inflating;
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const bool pilesOn = currency != nullptr && currency->UsePiles;
    MoveTo(piles, lane && pilesOn ? pilesHiddenPosition : pilesNormalPosition);
    ShowLane(lane);
}

void PigManager::ShowLane(bool shown) {
    if (spawnPoint != nullptr) spawnPoint->gameObject()->SetActive(shown);
}

void PigManager::SpawnReadyToBowlEffects() {
    MoveTo(piles, pilesHiddenPosition);
    if (readyToBowlEffect.IsSet()) {
        const LevelManager* levels = LevelManager::Instance();
        Transform* area = levels != nullptr ? levels->ActiveLevel() : nullptr;
        const glm::vec3 at = piggyBank != nullptr ? piggyBank->Position() : glm::vec3(0.0f);
        if (Object* effect =
                Pool::Spawn(readyToBowlEffect, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), area))
            Pool::Despawn(effect, 3.5f);
    }
    ShowLane(true);
}

void PigManager::LevelPassed() {
    ++lastFirstLevel;
    Prefs::SetInt(LAST_FIRST_LEVEL, lastFirstLevel);
}

void PigManager::PigToRest() {
    MoveTo(piles, pilesNormalPosition);
    MoveTo(piggyBank, piggyIdlePosition);
    ShowLane(false);
}

void PigManager::ClearSections() {
    for (Transform* section : spawnedSections) {
        if (section != nullptr) Object::Destroy(section->gameObject());
    }
    // SetupVisualRewards appends and the roll moves every entry, so no pointer to a destroyed
    // section may stay in the list.
    spawnedSections.clear();
}

// The template index is stored per lane level, so lanes that overlap agree. When a lane of 15
// sections from level 4 has two levels passed, the next one covers 6 to 20: levels 6 to 18 find
// their stored index and only 19 and 20 are drawn.
void PigManager::SetupVisualRewards() {
    if (spawnPoint == nullptr || rewardsPrefabs.empty()) return;
    const glm::vec3 origin = spawnPoint->Position();
    for (int i = 0; i < visibleSections; ++i) {
        const int level = lastFirstLevel + i;
        const std::string key = REWARD_ID_KEY(level);
        const int kinds = static_cast<int>(rewardsPrefabs.size());
        int id = Prefs::GetIntIn(key, 0, kinds - 1, -1);
        if (id < 0) id = Random::Range(0, kinds);
        Object* section = rewardsPrefabs[static_cast<size_t>(id)]();
        // A template that yields nothing leaves a gap in the lane, as the position below goes by
        // i, and the index drawn for its level is not stored.
        if (section == nullptr) continue;
        Transform& placed = section->transform();
        placed.SetParent(spawnPoint, false);
        placed.SetPosition(
            {origin.x, origin.y, sectionStartZ + static_cast<float>(i) * sectionDepth});
        spawnedSections.push_back(&placed);
        // Levels count from 0 in storage and from 1 on the label.
        if (Text* label = section->GetComponentInChildren<Text>(true))
            label->text = fmt::format("LEVEL {0}", level + 1);
        Prefs::SetInt(key, id);
    }
}

void PigManager::PowerSelected(float power) {
    isBowling = true;
    // Two rolls at once would move the same sections twice per frame and pay out twice.
    if (spin) StopRoutine(spin);
    spin = StartRoutine(BowlPig(power));
}

Routine PigManager::BowlPig(float power) {
    const float multiplier = MultiplierFor(power);
    lastMultiplier = multiplier;
    GameEventsManager* hub = GameEventsManager::Instance();
    if (std::fabs(power - 1.0f) <= kPerfectTolerance && hub != nullptr)
        hub->OnPerfectPigBowled.Raise();

    float t = 0.0f;
    // The nearest section serves as the odometer: the lane moves instead of the pig, so the
    // distance rolled is how far this section has come by the end.
    const float startZ = spawnedSections.empty() ? 0.0f : spawnedSections.front()->Position().z;
    float speed = 0.0f;
    Show(speedLines, false);
    if (Rigidbody* body = BodyOf(piggyBank)) body->SetIsKinematic(false);
    // The power acts on the roll through its length alone: with a rollingTime of 2, a power of 0.5
    // rolls for 2.5 s.
    while (t < rollingTime + power) {
        const float dt = Time::deltaTime();
        if (speed < baseSpeed) {
            // The clamp ends exactly on baseSpeed, so the speed lines appear from the following
            // frame on.
            speed = glm::clamp(speed + acceleration * dt, 0.0f, baseSpeed);
        } else {
            Show(speedLines, true);
        }
        t += dt;
        for (Transform* section : spawnedSections) {
            glm::vec3 at = section->Position();
            at.z -= speed * dt;
            section->SetPosition(at);
        }
        // The spin follows the lane speed: at 10 units per second and a modifier of 180, a frame
        // of 0.02 s turns the pig by 36 degrees.
        if (piggyBank != nullptr)
            piggyBank->Rotate({rollingSpeedModifier * speed * dt, 0.0f, 0.0f});
        co_await NextFrame{};
    }

    if (piggyBank != nullptr && piggyIdlePosition != nullptr)
        piggyBank->SetRotation(piggyIdlePosition->Rotation());
    if (Rigidbody* body = BodyOf(piggyBank)) body->SetIsKinematic(true);
    const float travelled =
        spawnedSections.empty() ? 0.0f : startZ - spawnedSections.front()->Position().z;
    // The distance is read from the sections, so this comes before ClearSections; the next lane
    // starts from the raised lastFirstLevel, so it also comes before SetupVisualRewards.
    for (int i = LevelsPassed(travelled); i > 0; --i)
        LevelPassed();
    Show(speedLines, false);

    co_await WaitForSeconds(postRollingDelay);
    if (hub != nullptr) hub->OnPigBowled.Raise();
    PiggyBank* pig = PiggyBank::Instance();
    if (pig != nullptr) {
        // Worked out before ResetPiggyBank, which draws a new target. Smashed rewards do not lower
        // it, since ReduceScale leaves the target alone: a target of 1000 at a multiplier of 6.75
        // pays 6750.
        const BigNumber reward = pig->DepositTarget() * static_cast<double>(multiplier);
        if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->ShowPiggyRewardWindow(reward);
        pig->ResetPiggyBank();
    }
    PigToRest();
    ClearSections();
    SetupVisualRewards();
    // Cleared before EnableCore, so whatever that sets off already finds the roll over.
    isBowling = false;
    spin = {};
    if (LevelManager* levels = LevelManager::Instance()) levels->EnableCore();
}
