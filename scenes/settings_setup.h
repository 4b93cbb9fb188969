// The settings that join the settings window from the game scene (one switch per kind of
// reminder) and the desktop's keyboard on the main screen's buttons.
#pragma once

struct GameSceneParts;

class SettingsSetup {
public:
    /// Once the windows and the main screen are built.
    static void Build(GameSceneParts& parts);
};
