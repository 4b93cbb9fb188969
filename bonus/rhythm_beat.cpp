/*
 * Carries a pooled note along the track and ends it. Initialize resets the state left from the
 * previous use and starts Move; a Hit or the end of Move then leads into Done. The done flag lets
 * that ending happen once per spawn, and Looted must be set before it because it decides which
 * burst appears.
 */
#include "bonus/rhythm_beat.h"

#include "bonus/rhythm_manager.h"
#include "core/big_number.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

void RhythmBeat::Initialize(const AudioClip* sound, float multiplier, float speed,
                            Transform* endPoint, std::shared_ptr<Material> material,
                            ObjectTemplate hitFx) {
    if (mr != nullptr && material != nullptr) mr->SetSharedMaterial(std::move(material));
    Looted = false;
    done = false;
    Sound = sound;
    Multiplier = multiplier;
    moveSpeed = speed;
    end = endPoint;
    hitEffect = std::move(hitFx);
    if (display != nullptr) {
        display->text = BigNumber(multiplier).ToString();
        display->color.a = LabelAlpha(0.0f);
    }
    moving = StartRoutine(Move(transform().Position(), endPoint));
}

float RhythmBeat::LabelAlpha(float travelled) {
    // Halfway along this gives (0.5 - 0.4) / 0.2 = 0.5; the clamp holds it at 0 before 0.4 and at
    // 1 after 0.6.
    return glm::clamp((travelled - kLabelShownFrom) / kLabelFade, 0.0f, 1.0f);
}

float RhythmBeat::DistanceToEnd() const {
    return end != nullptr ? glm::distance(transform().Position(), end->Position()) : 0.0f;
}

Routine RhythmBeat::Move(glm::vec3 from, Transform* endPoint) {
    float t = 0.0f;
    while (t <= 1.0f) {
        t += Time::deltaTime() * moveSpeed / 10.0f;
        const glm::vec3 to = endPoint != nullptr ? endPoint->Position() : from;
        transform().SetPosition(glm::mix(from, to, glm::clamp(t, 0.0f, 1.0f)));
        if (display != nullptr) display->color.a = LabelAlpha(t);
        co_await NextFrame{};
    }
    // Past the ring unhit.
    moving = {};
    Looted = false;
    Services::Haptics().Failure();
    Done();
}

void RhythmBeat::Hit() {
    if (done) return;
    Looted = true;
    Services::Haptics().LightImpact();
    Done();
}

void RhythmBeat::Done() {
    if (done) return;
    done = true;
    // Scoring comes before despawning, because BeatDone reads Looted and measures the distance
    // from the note's current position.
    if (RhythmManager* rhythm = RhythmManager::Instance()) rhythm->BeatDone(this);
    // Stops the slide after a hit. When Move itself got here it has already cleared moving, so the
    // routine does not stop itself while running.
    if (moving) StopRoutine(moving);
    moving = {};
    const ObjectTemplate& effect = Looted ? hitEffect : despawnEffect;
    if (effect.IsSet()) {
        const LevelManager* levels = LevelManager::Instance();
        Object* fx = Pool::Spawn(effect, transform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                 levels != nullptr ? levels->Rhythm() : nullptr);
        // The burst stays two seconds longer than the note, which goes back at once.
        if (fx != nullptr) Pool::Despawn(fx, 2.0f);
    }
    Pool::Despawn(gameObject());
}

void RhythmBeat::OnDespawn() {
    moving = {};
}
