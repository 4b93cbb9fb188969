// A note of the rhythm game: a pooled puck that slides from the start of the track to the hit
// ring, showing its value. Hit on the way, it bursts; past the ring unhit, it fades. Either way
// the rhythm game scores it first, then it goes back to the pool.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <memory>

class Material;
class MeshRenderer;
class Text;
class Transform;

class RhythmBeat : public Behaviour {
public:
    /// True once hit.
    bool Looted = false;
    /// The note's value.
    float Multiplier = 0.0f;
    const AudioClip* Sound = nullptr;
    Text* display = nullptr;
    ObjectTemplate despawnEffect;
    ObjectTemplate hitEffect;
    MeshRenderer* mr = nullptr;
    float moveSpeed = 1.0f;

    /// Dresses the note, shows its value and sets it sliding toward `endPoint`.
    void Initialize(const AudioClip* sound, float multiplier, float speed, Transform* endPoint,
                    std::shared_ptr<Material> material, ObjectTemplate hitFx);
    /// A press caught it.
    void Hit();
    /// World units left to the ring.
    float DistanceToEnd() const;

    /// Far down the track the notes crowd together on screen and their values would pile up
    /// unreadably: a note's value fades in over the middle of its way (fractions of the way).
    static constexpr float kLabelShownFrom = 0.4f;
    static constexpr float kLabelFade = 0.2f;
    /// The opacity of the value once `travelled` (0 at the spawn, 1 at the ring) of the way.
    static float LabelAlpha(float travelled);

    void OnDespawn() override;

private:
    Routine Move(glm::vec3 from, Transform* endPoint);
    void Done();

    Transform* end = nullptr;
    RoutineHandle moving;
    bool done = false;
};
