// Daily missions: a small random list of goals that count their own progress and are claimed
// for gold, plus the repeating ad mission. Built with the goals subsystem; until then no
// mission waits to be claimed.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class MissionManager : public Behaviour {
public:
    static MissionManager* Active() { return Singleton<MissionManager>::Get(); }

    void Awake() override { Singleton<MissionManager>::Register(this, SingletonPolicy::KeepFirst); }

    /// Missions of the list that are completed and not claimed.
    int GetUnclaimedMissionsCount() const { return 0; }
};
