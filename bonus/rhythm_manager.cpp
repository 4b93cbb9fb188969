/*
 * Runs a session as two routines that share gameTimer: GameTimer advances it, and BarLoop starts
 * new bars until it passes gameDuration. A press goes from HitBeat to RhythmBeat::Hit and comes
 * back through BeatDone, which a missed note reaches too; there the note is scored and leaves
 * spawnedBeats. Once that list is empty BarLoop raises the events and gives the reward, which
 * clears isPlaying for the next run.
 */
#include "bonus/rhythm_manager.h"

#include "bonus/rhythm_beat.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "ui/floating_text_spawner.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

void RhythmManager::Awake() {
    Singleton<RhythmManager>::Register(this, SingletonPolicy::KeepFirst);
    // A duplicate that lost the singleton must not take over the hook.
    if (Instance() == this) Hook<IRhythmGame>::Register(this);
}

void RhythmManager::OnDestroy() {
    Hook<IRhythmGame>::Unregister(this);
    Singleton<RhythmManager>::Unregister(this);
}

void RhythmManager::Initialize() {
    const MaterialManager* materials = MaterialManager::Instance();
    const MaterialStyle style =
        materials != nullptr ? materials->ActiveStyle : MaterialStyle::Standard;
    for (BeatData& bar : beatData)
        bar.SetupMaterial(style);
}

float RhythmManager::Tempo() const {
    if (bpm.empty()) return AudioClips::kMusicBpm;
    return bpm[static_cast<size_t>(
        std::clamp(currentBPMIndex, 0, static_cast<int>(bpm.size()) - 1))];
}

float RhythmManager::SlotSeconds(const BeatData& bar) const {
    // At 120 beats per minute with 2 subdivisions a slot lasts 60 / 120 / 2 = 0.25 s. The lower
    // bound of 1 avoids a division by zero.
    return 60.0f / Tempo() / static_cast<float>(std::max(1, bar.subdivisions));
}

void RhythmManager::StartGame() {
    if (isPlaying) return;
    const LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || !levels->RhythmActive()) {
        Log::Info("RhythmManager: the rhythm area is not shown; no run starts");
        return;
    }
    isPlaying = true;
    currentBPMIndex = bpm.empty() ? 0 : Random::Range(0, static_cast<int>(bpm.size()));
    totalMultiplier = 0.0f;
    globalMultiplier = global_minMaxMultiplier.x;
    UpdateDisplays();
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->DisableBonusButton();
    totalBeatsSpawned = 0;
    totalPerfectBeats = 0;
    // Cleared here although GameTimer does so too: BarLoop starts first and could otherwise read
    // the last run's time and make no notes.
    gameTimer = 0.0f;
    if (startHint != nullptr) startHint->SetActive(true);
    if (musicPlayer != nullptr) {
        musicPlayer->clip = &AudioClips::Music(Tempo());
        musicPlayer->loop = true;
        musicPlayer->Play();
    }
    StartRoutine(BarLoop());
    StartRoutine(GameTimer());
}

Routine RhythmManager::GameTimer() {
    gameTimer = 0.0f;
    while (gameTimer <= gameDuration) {
        gameTimer += Time::deltaTime();
        if (startHint != nullptr && gameTimer > startHintSeconds) startHint->SetActive(false);
        if (timeDisplay != nullptr) {
            // Rounds up, so 44.2 s left reads 0:45, and 0:00 appears only when the time is used
            // up.
            const int left = static_cast<int>(std::ceil(std::max(0.0f, gameDuration - gameTimer)));
            timeDisplay->text = fmt::format("{}:{:02}", left / 60, left % 60);
        }
        co_await NextFrame{};
    }
}

Routine RhythmManager::BarLoop() {
    while (gameTimer <= gameDuration && !beatData.empty()) {
        // A copy, because the routine holds the bar across its waits and a reference would dangle
        // if beatData were refilled meanwhile.
        const BeatData bar =
            beatData[static_cast<size_t>(Random::Range(0, static_cast<int>(beatData.size())))];
        const float slot = SlotSeconds(bar);
        for (int beat = 0; beat < bar.beatsInBar; ++beat) {
            for (int sub = 0; sub < bar.subdivisions; ++sub) {
                co_await WaitForSeconds(slot);
                // The first slot of every beat always has a note; the others at even odds.
                if (sub == 0 || Random::Value() >= 0.5f) SpawnBeat(bar);
            }
        }
        // One empty slot closes the bar: four undivided beats at 60 beats per minute take 5 s, not
        // 4.
        co_await WaitForSeconds(slot);
        co_await EndOfFrame{};
    }
    // Notes still sliding when the time runs out can be hit and scored; each leaves the list
    // through BeatDone.
    co_await WaitUntil([this] { return spawnedBeats.empty(); });
    co_await WaitForSeconds(1.0f);
    GameEventsManager* hub = GameEventsManager::Instance();
    // Without the check for spawned notes, a run that made none would count as perfect, 0 being
    // equal to 0.
    if (hub != nullptr && totalBeatsSpawned > 0 && totalPerfectBeats == totalBeatsSpawned)
        hub->OnPerfectBonusLevelPlayed.Raise();
    if (hub != nullptr) hub->OnBonusLevelPlayed.Raise();
    GiveReward();
}

void RhythmManager::SpawnBeat(const BeatData& bar) {
    if (rhythmBeat_SpawnPoint == nullptr) return;
    Object* note = Pool::Spawn(rhythmBeatPrefab, rhythmBeat_SpawnPoint->Position(),
                               rhythmBeat_SpawnPoint->Rotation(), rhythmTrack);
    RhythmBeat* beat = note != nullptr ? note->GetComponent<RhythmBeat>() : nullptr;
    if (beat == nullptr) return;
    // A pooled note may have been made in an earlier game scene, for its camera.
    if (beat->display != nullptr) {
        if (Canvas* label = beat->display->gameObject()->GetComponent<Canvas>())
            label->worldCamera = trackCamera;
    }
    // Listed before Initialize sets it moving, so BeatDone can find it. Appending keeps the oldest
    // first, which HitBeat relies on.
    spawnedBeats.push_back(beat);
    beat->Initialize(bar.sound, Random::Range(minMaxMultiplier.x, minMaxMultiplier.y), beatSpeed,
                     rhythmBeat_EndPoint, bar.material, bar.hitEffect);
    ++totalBeatsSpawned;
}

void RhythmManager::HitBeat() {
    for (RhythmBeat* beat : spawnedBeats) {
        if (beat->DistanceToEnd() <= maxDistance) {
            // Hit leads to BeatDone, which erases the note from the list being walked, so the loop
            // must end here.
            beat->Hit();
            return;
        }
    }
}

int RhythmManager::RatingSprite(bool hit, float distance) const {
    if (!hit) return 5;
    // With the default distances of 0.25 and 1.25 the midpoint is 0.75: a hit at 0.2 gives sprite
    // 2, at 0.6 sprite 3 and at 1.0 sprite 4.
    if (distance < perfectDistance) return 2;
    return distance <= (perfectDistance + maxDistance) * 0.5f ? 3 : 4;
}

void RhythmManager::BeatDone(RhythmBeat* beat) {
    const bool hit = beat->Looted;
    // A missed note has reached the ring, so its measured distance would be near zero and pass for
    // perfect; it is scored at maxDistance instead.
    float d = hit ? beat->DistanceToEnd() : maxDistance;
    const int rating = RatingSprite(hit, d);
    if (d < perfectDistance) {
        ++totalPerfectBeats;
        d = perfectDistance;
    } else {
        d = std::min(d, maxDistance);
    }
    if (FloatingTextSpawner* texts = Singleton<FloatingTextSpawner>::Get())
        texts->SpawnOverlayFloatingText(fmt::format("<sprite={0}>", rating), textOffsetX,
                                        textOffsetY);

    globalMultiplier = hit ? std::min(globalMultiplier + 1.0f, global_minMaxMultiplier.y)
                           : std::max(globalMultiplier - 1.0f, global_minMaxMultiplier.x);
    // Needs maxDistance above perfectDistance, or it divides by zero. A hit at 0.75 has closeness
    // 0.5 and keeps 0.55 of its value: with value 20 and the combo just raised from 2 to 3, it
    // adds 33. A miss adds a tenth of its value times the lowered combo.
    const float closeness = (d - perfectDistance) / (maxDistance - perfectDistance);
    totalMultiplier += globalMultiplier * beat->Multiplier * glm::mix(1.0f, 0.1f, closeness);
    UpdateDisplays();
    std::erase(spawnedBeats, beat);
}

void RhythmManager::UpdateDisplays() {
    if (globalMultiplierDisplay != nullptr)
        globalMultiplierDisplay->text = fmt::format("x{0:.0f}", globalMultiplier);
    if (scoreDisplay != nullptr) scoreDisplay->text = fmt::format("{0:.0f}", totalMultiplier);
    // The text "null" marks a prefix not looked up yet; the first update replaces it and later
    // ones reuse the result.
    if (rewardPrefixStr == "null") rewardPrefixStr = Localization::Get(rewardPrefixPhrase);
    if (rewardDisplay != nullptr)
        rewardDisplay->text = rewardPrefixStr + " <sprite=0> " + Reward().ToString();
}

BigNumber RhythmManager::Reward() const {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const BigNumber score(totalMultiplier);
    return upgrades != nullptr ? score * upgrades->GetCurrentPushValue() : score;
}

void RhythmManager::GiveReward() {
    if (GUIManager* gui = GUIManager::Active()) gui->ShowBonusRewardWindow(Reward());
    isPlaying = false;
    if (musicPlayer != nullptr) musicPlayer->Stop();
    if (LevelManager* levels = LevelManager::Instance()) levels->EnableCore();
}
