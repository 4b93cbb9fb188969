/*
 * Delegates to triangle 0 or 1; Range excludes its upper bound.
 */
#include "progression/parallelogram.h"

#include "platform/random/random.h"

glm::vec3 Parallelogram::GetRandomPointWithY(float y) const {
    return tris[Random::Range(0, 2)].GetRandomPointWithY(y);
}
