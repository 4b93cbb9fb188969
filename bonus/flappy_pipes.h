// One pair of pipes of the flappy level: an upper and a lower pipe around a gap, with the scoring
// trigger in the gap. The higher the difficulty, the narrower the gap; each pair sits a little
// higher or lower at random.
#pragma once

#include "platform/engine/behaviour.h"

class BoxCollider2D;
class Transform;

class FlappyPipes : public Behaviour {
public:
    /// Local height of the upper pipe's mouth at the cap and at the start (the lower pipe's
    /// mirrors it), in world units.
    float minOpening = 0.5f;
    float maxOpening = 1.8f;
    /// Range of the random shift of the whole pair (world units).
    float minOffset = -0.5f;
    float maxOffset = 0.5f;
    /// The pipes; their pivots are at their mouths.
    Transform* pipeUp = nullptr;
    Transform* pipeDown = nullptr;
    /// The scoring trigger, sized to fill the gap.
    BoxCollider2D* gapTrigger = nullptr;

    /// Opens the gap for `diffProgress` (0 at the start … 1 at the cap; clamped) and shifts the
    /// pair at random.
    void Init(float diffProgress);
};
