// The settings window's manager: the haptics and sound switches (kept in the store and applied
// from the game scene's first frame, so that they hold before the window is ever opened), the
// feedback mail, and the reset of all progress behind a yes/no confirmation. Further settings
// join the same window as rows.
//
// Adding a row. From your own set-up code, once the game scene's windows are built (in
// GameScene::Build after the windows, or in a manager's Awake or Start):
//
//     SettingsManager* settings = SettingsManager::Active();
//     settings->AddSwitch("reduced_motion", Localization::Get("settings_reduced_motion"),
//                         [] { return Motion::Reduced(); }, [](bool on) { Motion::SetReduced(on);
//                         });
//     settings->AddChoice("notation", "Numbers", {"1.50K", "1.50e3", "1.50e3 (eng.)"},
//                         [] { return CurrentIndex(); }, [](int index) { Choose(index); });
//     settings->AddButton("export_save", "Export save", "Export", [] { ExportSave(); });
//
// Rows stand in the order added, under the sound switch and above the feedback and reset rows.
// A row asks its state again every time the window opens and after each of its taps, so the
// functions are the only place the setting lives (keep it in the store yourself). Tests and bots
// tap a row's control with Press(name).
//
// Index: [Switches] [Feedback] [Reset] [Rows]
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AudioMixer;
class Button;
class GUIManager;
class Object;
class Text;
class Transform;

class SettingsManager : public Behaviour {
public:
    static constexpr std::string_view HAPTICS_STATUS = "HAPTICS_STATUS";
    static constexpr std::string_view VOLUME_STATUS = "VOLUME_STATUS";
    /// The mixer parameter of the whole game's loudness, in dB: full and silent.
    static constexpr std::string_view kMasterVolume = "MasterVolume";
    static constexpr float kVolumeOn = 0.0f;
    static constexpr float kVolumeOff = -80.0f;
    /// The scene that wipes the progress and starts the game again.
    static constexpr int RESET_SCENE_INDEX = 2;
    static constexpr std::string_view kFeedbackSubject = "Quibbet Feedback";

    /// The registered instance, else the scene's; nullptr after the error line "Instance not
    /// found! Name: SettingsManager" when there is none.
    static SettingsManager* Active() { return Singleton<SettingsManager>::Find("SettingsManager"); }

    /// The settings window with the switches, feedback and reset rows, plugged into `gui` on
    /// `canvas`, the gear button of the main screen that opens it, and its manager on
    /// `managers`. Other rows can be added right after.
    static SettingsManager* Build(GUIManager& gui, Object* canvas, Object* managers);
    /// The gear button of the main screen (built by Build).
    static constexpr const char* kSettingsButton = "Settings Button";

    // The looks of the two switches: one of each pair shows.
    Object* hapticsButton_statusOn = nullptr;
    Object* hapticsButton_statusOff = nullptr;
    Object* soundsButton_statusOn = nullptr;
    Object* soundsButton_statusOff = nullptr;
    // The reset: the first button, or the confirmation's "yes" and "no".
    Object* resetAll_firstButton = nullptr;
    Object* resetAll_confirmationYes = nullptr;
    Object* resetAll_confirmationNo = nullptr;
    /// The reset row's caption, which asks the question while the confirmation shows.
    Text* resetAll_caption = nullptr;
    /// The game's mixer (Audio::Mixer() unless set).
    AudioMixer* mixer = nullptr;
    /// The list the rows stand in, and the first row that stays at the bottom (feedback).
    Transform* rowsContent = nullptr;
    Object* bottomRows = nullptr;

    void Awake() override;
    /// The first reset button shows, the confirmation hides, and the stored switches apply.
    void Start() override;

    //---------------------------------------------------------------------------------------------
    // [SECTION] Switches
    //---------------------------------------------------------------------------------------------

    /// Show the matching look, switch the haptic pulses on or off, store 1 or 0.
    void HapticsOn();
    void HapticsOff();
    /// Show the matching look, set "MasterVolume" to 0 dB or -80 dB (silent), store 1 or 0.
    void SoundsOn();
    void SoundsOff();
    /// The stored switches (1 when never set).
    static bool HapticsStatus();
    static bool VolumeStatus();

    //---------------------------------------------------------------------------------------------
    // [SECTION] Feedback
    //---------------------------------------------------------------------------------------------

    /// Opens a mail to the feedback address of the settings with the subject "Quibbet Feedback".
    void SendFeedback();
    /// "mailto:" + address + "?subject=" + the subject escaped for a link, spaces as "%20".
    static std::string FeedbackLink(std::string_view address, std::string_view subject);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Reset
    //---------------------------------------------------------------------------------------------

    /// Hides the first reset button and shows "yes" and "no".
    void ResetAllProgress_ShowConfirmation();
    /// Shows the first button again; `status` true ("yes") loads the reset scene.
    void ResetAllProgress_Confirmation(bool status);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Rows (see the header's note)
    //---------------------------------------------------------------------------------------------

    /// A switch: `isOn` says where it stands, a tap calls `set` with the other position.
    Object* AddSwitch(std::string name, const std::string& caption, std::function<bool()> isOn,
                      std::function<void(bool)> set);
    /// A choice of options: the button shows the option `current` gives (0-based); a tap
    /// calls `choose` with the next one, after the last the first.
    Object* AddChoice(std::string name, const std::string& caption,
                      std::vector<std::string> options, std::function<int()> current,
                      std::function<void(int)> choose);
    /// A button with `buttonText` that calls `press`.
    Object* AddButton(std::string name, const std::string& caption, const std::string& buttonText,
                      std::function<void()> press);
    /// The row of that name (the built-in ones: "haptics", "sound", "feedback", "reset"), or
    /// nullptr.
    Object* Row(std::string_view name) const;
    /// Taps the control the row shows now (a switch's look, the choice, the button; the reset's
    /// first button or, `confirm`, its "yes" while the question shows), as a finger would: only
    /// while the window is open. False when there is no such row or nothing to tap.
    bool Press(std::string_view name, bool confirm = false);

private:
    /// Builds an empty row under the list, above the bottom rows.
    Object* NewRow(const std::string& name, const std::string& caption);
    void ShowPair(Object* on, Object* off, bool showOn);
    void Tapped();
};
