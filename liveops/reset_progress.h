// The reset scene's one job: after a short wait it wipes every piece of progress and starts the
// game again from its first launch. It keeps only the haptics and sound switches and the
// purchases (the ad removal, and the records that no purchase is lost or paid twice); the store
// loses every other key, and the data folder every file the game wrote there (the mission
// saves, the event files, the backups, the portable save). Anything else in the folder is the
// player's and stays. The reminders still pending are cancelled.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

class ResetProgress : public Behaviour {
public:
    static constexpr int GAME_SCENE_INDEX = 1;

    /// Seconds the scene shows before the wipe (real time).
    float waitSeconds = 1.0f;

    void Start() override;
    /// The wipe itself: the pending reminders cancelled, the kept values read, the store
    /// emptied, the mission saves and the game's other files in the data folder deleted, and
    /// the kept values written back.
    static void WipeProgress();

private:
    Routine ResetAndReload();
};
