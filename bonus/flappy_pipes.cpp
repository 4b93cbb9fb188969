/*
 * Sets the gap of one pipe pair for a difficulty, fits the scoring trigger to it, then shifts the
 * whole pair up or down.
 */
#include "bonus/flappy_pipes.h"

#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/random/random.h"

#include <glm/common.hpp>

void FlappyPipes::Init(float diffProgress) {
    const float p = glm::clamp(diffProgress, 0.0f, 1.0f);
    // Halfway to the cap the mouths sit at 1.15 and -1.15, so the trigger is 2.3 tall.
    const float up = glm::mix(maxOpening, minOpening, p);
    const float down = glm::mix(-maxOpening, -minOpening, p);
    if (pipeUp != nullptr) pipeUp->SetLocalPosition({0.0f, up, 0.0f});
    if (pipeDown != nullptr) pipeDown->SetLocalPosition({0.0f, down, 0.0f});
    if (gapTrigger != nullptr) {
        gapTrigger->SetSize({gapTrigger->size().x, up - down});
        gapTrigger->SetOffset({gapTrigger->offset().x, (up + down) * 0.5f});
    }
    // Adds to the current position, so the pair must be placed before Init is called.
    transform().SetPosition(transform().Position() +
                            glm::vec3(0.0f, Random::Range(minOffset, maxOffset), 0.0f));
}
