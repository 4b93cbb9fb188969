// The prize wheel's part of the game scene: the key pickup's pool template (a golden key that
// drops from the pipe), the spin manager with the wheel data's segments, the wheel's screen and
// the main screen's button that opens it, beside the collection icon.
#pragma once

struct GameSceneParts;
class SpinManager;

class SpinSetup {
public:
    /// The key pickup's pool template name.
    static constexpr const char* kKeyTemplate = "SpinKey";

    /// Registers (or replaces) the key pickup's template.
    static void RegisterTemplates();
    /// Adds the wheel to a game scene whose windows, main screen and collection are built.
    static SpinManager* Build(GameSceneParts& parts);
};
