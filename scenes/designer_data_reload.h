// Designer data reloaded while the game runs: F5 in a window, or the debug command "Reload Data"
// (also `--debug "Reload Data"` headless), reads the designer files of the data folder again.
// What can change under a running game applies at once (upgrade and companion curves, mission
// settings, boosts, the spin wheel's timing, the gifts, the reward windows' delays and
// multipliers) and every level, balance, mission and running timer stays; what the game scene
// builds its objects from applies when the scene is next built (a world travel); what the table,
// the wallet or the services hold applies at the next start. A file that fails to load keeps the
// values loaded before, with one line saying why. Each reload logs one line per file, shows a
// toast in the window and sets "data_reload" in the run's summary.
#pragma once

#include "platform/engine/behaviour.h"

#include <filesystem>
#include <string>
#include <vector>

class Object;
class Text;
class World;

class DesignerDataReload : public Behaviour {
public:
    /// The debug console's name of the reload.
    static constexpr const char* kCommand = "Reload Data";
    /// Seconds the toast stays up.
    static constexpr float kToastSeconds = 5.0f;

    /// When a file's values take effect.
    enum class Effect {
        /// Read again and applied to the running game.
        Now,
        /// Read again; the game scene takes it when it is next built (a world travel).
        NextScene,
        /// Not read: the running game holds it until the next start.
        NextStart,
        /// It could not be used: the values loaded before stay.
        Kept,
    };

    /// What a reload did with one file.
    struct Outcome {
        /// The file's name in the data folder ("upgrades.json", "localization/de.json").
        std::string file;
        Effect effect = Effect::Now;
        /// Why it was kept, what waits for the next start, or what applies later.
        std::string why;

        /// "reloaded", "kept (why)", ...: the file's word in the log and the summary.
        std::string Describe() const;
    };

    /// F5 in the window: reloads at the end of the frame it went down in.
    static void Attach(World& world);
    /// The reload's toast on `canvas` and its debug command, on `managers`.
    static DesignerDataReload* Build(Object* managers, Object* canvas);
    /// Reads `folder`'s designer files again and applies what can change now, one log line per
    /// file; the running game's reload (if any) shows the toast, and the summary says it.
    static std::vector<Outcome> Reload(const std::filesystem::path& folder);
    /// The toast's text: how many files applied, and each one kept with its reason.
    static std::string ToastText(const std::vector<Outcome>& outcomes);

    /// The toast (its panel and its text).
    Object* toast = nullptr;
    Text* toastText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const std::vector<Outcome>& outcomes);

    float toastLeft = 0.0f;
};
