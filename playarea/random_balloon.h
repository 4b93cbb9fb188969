// A bunch of balloons that never looks the same twice: on its first frame it hides some of its
// balloons, picked at random, so that about balloonCount stay.
#pragma once

#include "platform/engine/behaviour.h"

#include <vector>

class Object;

class RandomBalloon : public Behaviour {
public:
    std::vector<Object*> allBalloons;
    int balloonCount = 5;

    void Start() override;
};
