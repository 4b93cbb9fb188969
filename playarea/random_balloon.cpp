#include "playarea/random_balloon.h"

#include "platform/engine/object.h"
#include "platform/random/random.h"

void RandomBalloon::Start() {
    std::vector<Object*> balloons = allBalloons;
    // The list shrinks as the counter grows: with n balloons this hides the smallest whole
    // number not below (n + 1 - balloonCount) / 2.
    for (int i = 0; i < static_cast<int>(balloons.size()) + 1 - balloonCount; ++i) {
        const int pick = Random::Range(0, static_cast<int>(balloons.size()));
        if (balloons[static_cast<size_t>(pick)] != nullptr)
            balloons[static_cast<size_t>(pick)]->SetActive(false);
        balloons.erase(balloons.begin() + pick);
    }
}
