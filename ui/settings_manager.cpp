/*
 * Builds the settings window and its gear button, and applies the vibration and sound switches.
 * Build makes the window, the manager and the rows. NewRow lays a row out, and the Add methods
 * give it a control and a SettingsRowState, whose closures reread the setting and tap the control
 * from code. Tapping a vibration or sound switch changes the service or mixer, stores the
 * preference and swaps the visible button. The stored preferences decide what shows: Start applies
 * them and the switches reread them. rowsContent must be set before a row is added.
 */
#include "ui/settings_manager.h"

#include "core/sfx_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"

#include <fmt/format.h>

#include <cmath>

// [SECTION] Rows' pieces
// [SECTION] Switches
// [SECTION] Feedback
// [SECTION] Reset
// [SECTION] Rows
// [SECTION] Window

namespace {

// [SECTION] Rows' pieces

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kRowFace{1.0f, 1.0f, 1.0f, 0.7f};
constexpr glm::vec2 kRowSize{600.0f, 104.0f};
constexpr glm::vec2 kControlSize{190.0f, 76.0f};
// Measured from the middle of the row's right edge, the anchor RowButton passes; negative x goes
// inwards.
constexpr glm::vec2 kControlPosition{-18.0f, 0.0f};
constexpr const char* kGearSprite = "icon_settings";

/// What a row does: reread its setting (each time the window opens, and after a tap), and tap
/// the control it shows now.
class SettingsRowState : public Behaviour {
public:
    // May be empty: a row with a plain button has no setting to reread.
    std::function<void()> refresh;
    // Returns whether a control was clicked; `confirm` picks the answer when a question is open
    // and is ignored by rows that ask none.
    std::function<bool(bool confirm)> press;

    void OnEnable() override {
        // The check is needed because the closure is assigned after the component has been added,
        // and some rows never get one.
        if (refresh) refresh();
    }
};

Button* RowButton(Object* row, const std::string& name, ButtonLook look, const std::string& text,
                  glm::vec2 size = kControlSize, glm::vec2 position = kControlPosition) {
    return WindowBuilder::LookButton(row, name, {1.0f, 0.5f}, size, position, look, text, 32.0f);
}

/// Calls `action` on every click of `button`.
void OnClick(Button* button, std::function<void()> action) {
    // The button stands as its own subscriber, so no other object has to be named as the owner of
    // the action.
    button->onClick.Subscribe(button, std::move(action));
}

/// Clicks the button of `object` when it shows.
bool ClickShown(Object* object) {
    // Tests the object's own switch and not its parents', so it tells which button of a pair is
    // chosen even while the window around them is closed.
    if (object == nullptr || !object->ActiveSelf()) return false;
    Button* button = object->GetComponent<Button>();
    return button != nullptr && button->Click();
}

/// A gear with eight teeth round a hole: the settings.
void PaintGear(PixelCanvas& canvas) {
    // A signed distance to the gear's outline, negative inside, which lets the same shape be
    // filled at two sizes.
    const auto gear = [](glm::vec2 q) {
        float d = Sdf::Circle(q, {0.0f, 0.0f}, 0.56f);
        // Eight steps of 0.785398 (an eighth of a turn) turn the point instead of the tooth. At i
        // = 2 the point (-0.66, 0) turns to (0, 0.66), the tooth's centre, so that step draws the
        // tooth on the negative x side.
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const glm::vec2 turned{q.x * c + q.y * s, -q.x * s + q.y * c};
            d = Sdf::Union(d, Sdf::Box(turned, {0.0f, 0.66f}, {0.14f, 0.2f}, 0.04f));
        }
        // The hole is cut after the teeth are joined on, so that no tooth can fill part of it.
        return Sdf::Subtract(d, Sdf::Circle(q, {0.0f, 0.0f}, 0.22f));
    };
    // Taking 0.07 off the distance grows the shape by that much. The dark, larger gear is painted
    // first and shows as a rim round the lighter one.
    canvas.Fill([&](glm::vec2 q) { return gear(q) - 0.07f; }, glm::vec4{0.13f, 0.16f, 0.3f, 1.0f});
    canvas.Fill(gear, [](glm::vec2 q) {
        // The blend runs with y: 0 gives the even mix at 0.5, and y = 0.5 gives 0.8, nearer the
        // lighter colour. The clamp holds it within the two colours.
        return glm::mix(glm::vec4{0.62f, 0.68f, 0.8f, 1.0f}, glm::vec4{0.95f, 0.97f, 1.0f, 1.0f},
                        glm::clamp(q.y * 0.6f + 0.5f, 0.0f, 1.0f));
    });
}

}  // namespace

void SettingsManager::Awake() {
    Singleton<SettingsManager>::Register(this, SingletonPolicy::KeepFirst);
    // A mixer assigned before Awake is kept; the shared one is the default.
    if (mixer == nullptr) mixer = &Audio::Mixer();
}

// Applies the stored settings through the same methods the switches use, so buttons, haptics and
// mixer agree with the preferences from the start. The stored values are written back unchanged.
void SettingsManager::Start() {
    ResetAllProgress_Confirmation(false);
    if (HapticsStatus()) {
        HapticsOn();
    } else {
        HapticsOff();
    }
    if (VolumeStatus()) {
        SoundsOn();
    } else {
        SoundsOff();
    }
}

// Either object may be missing: Build fills the pairs in after the switches are made.
void SettingsManager::ShowPair(Object* on, Object* off, bool showOn) {
    if (on != nullptr) on->SetActive(showOn);
    if (off != nullptr) off->SetActive(!showOn);
}

void SettingsManager::Tapped() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->UIInteractionFX();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Switches
//-------------------------------------------------------------------------------------------------

bool SettingsManager::HapticsStatus() {
    // Vibration counts as on just for a value of 1.
    return Prefs::GetIntIn(HAPTICS_STATUS, 0, 1, 1) == 1;
}

bool SettingsManager::VolumeStatus() {
    return Prefs::GetIntIn(VOLUME_STATUS, 0, 1, 1) == 1;
}

// Sets buttons, service and preference together; changing one alone would let the row and the
// device disagree at the next reread.
void SettingsManager::HapticsOn() {
    ShowPair(hapticsButton_statusOn, hapticsButton_statusOff, true);
    Services::Haptics().SetEnabled(true);
    Prefs::SetInt(HAPTICS_STATUS, 1);
}

void SettingsManager::HapticsOff() {
    ShowPair(hapticsButton_statusOn, hapticsButton_statusOff, false);
    Services::Haptics().SetEnabled(false);
    Prefs::SetInt(HAPTICS_STATUS, 0);
}

void SettingsManager::SoundsOn() {
    ShowPair(soundsButton_statusOn, soundsButton_statusOff, true);
    // Without a mixer the choice is still shown and stored, and a later Start can apply it.
    if (mixer != nullptr) mixer->SetFloat(kMasterVolume, kVolumeOn);
    Prefs::SetInt(VOLUME_STATUS, 1);
}

void SettingsManager::SoundsOff() {
    ShowPair(soundsButton_statusOn, soundsButton_statusOff, false);
    // Sound is silenced through the master volume, so whatever plays keeps running and is heard
    // again when SoundsOn restores the level.
    if (mixer != nullptr) mixer->SetFloat(kMasterVolume, kVolumeOff);
    Prefs::SetInt(VOLUME_STATUS, 0);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Feedback
//-------------------------------------------------------------------------------------------------

std::string SettingsManager::FeedbackLink(std::string_view address, std::string_view subject) {
    // Escaped the way a form escapes a field (letters, digits and "-_.~" stay, a space becomes
    // "+", every other byte "%XX"); then each "+" becomes "%20", which every mail program reads
    // as a space.
    std::string escaped;
    for (const char c : subject) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative for bytes above 127, so the byte is widened as unsigned.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            // Works byte by byte, so a UTF-8 letter takes several escapes: "é" becomes "%C3%A9".
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    // A plus sign in the subject is already "%2B" here, so each "+" left stands for a space: "A+B
    // c" becomes "A%2BB+c" and then "A%2BB%20c".
    std::string spaced;
    for (const char c : escaped)
        spaced += c == '+' ? std::string("%20") : std::string(1, c);
    return fmt::format("mailto:{}?subject={}", address, spaced);
}

void SettingsManager::SendFeedback() {
    Tapped();
    const std::string link = FeedbackLink(Services::Settings().feedback.address, kFeedbackSubject);
    // A link that does not open is logged and nothing more; the player sees no message.
    if (!Services::Links().Open(link)) Log::Info("SettingsManager: the feedback mail did not open");
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Reset
//-------------------------------------------------------------------------------------------------

void SettingsManager::ResetAllProgress_ShowConfirmation() {
    // Swaps the one button for the two answers and turns the caption into the question. Nothing is
    // reset at this step.
    if (resetAll_firstButton != nullptr) resetAll_firstButton->SetActive(false);
    if (resetAll_confirmationYes != nullptr) resetAll_confirmationYes->SetActive(true);
    if (resetAll_confirmationNo != nullptr) resetAll_confirmationNo->SetActive(true);
    if (resetAll_caption != nullptr)
        resetAll_caption->text =
            Localization::Get("settings_reset_question", "Lose all progress for good?");
}

// Answers the question. The row goes back to its single button for either answer, which is why
// Start and the row's refresh can call it with false just to close the question.
void SettingsManager::ResetAllProgress_Confirmation(bool status) {
    if (resetAll_firstButton != nullptr) resetAll_firstButton->SetActive(true);
    if (resetAll_confirmationYes != nullptr) resetAll_confirmationYes->SetActive(false);
    if (resetAll_confirmationNo != nullptr) resetAll_confirmationNo->SetActive(false);
    if (resetAll_caption != nullptr)
        resetAll_caption->text = Localization::Get("settings_reset", "Reset progress");
    // Nothing is erased in this method: a yes does no more than load the scene at
    // RESET_SCENE_INDEX.
    if (status) SceneManager::LoadScene(RESET_SCENE_INDEX);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Rows
//-------------------------------------------------------------------------------------------------

Object* SettingsManager::NewRow(const std::string& name, const std::string& caption) {
    // The list is the parent of every row, so without it there is nowhere to build; the Add
    // methods pass the nullptr on to their caller.
    if (rowsContent == nullptr) {
        Log::Error("SettingsManager: no window to add the row \"{}\" to", name);
        return nullptr;
    }
    // The second row is still added, but Row returns the first match, so Press cannot reach the
    // later one by name.
    if (Row(name) != nullptr) Log::Error("SettingsManager: a second row named \"{}\"", name);
    Object* row = Object::Create(name, rowsContent->gameObject());
    RectTransform::Of(row)->SetFixed({0.5f, 1.0f}, kRowSize);
    // Taking the place of the first bottom row pushes the bottom rows down. From feedback, reset,
    // adding haptics gives haptics, feedback, reset, and adding sound gives haptics, sound,
    // feedback, reset. While Build makes the bottom rows themselves this is null and they stay in
    // the order made.
    if (bottomRows != nullptr)
        row->transform().SetSiblingIndex(bottomRows->transform().SiblingIndex());
    WindowBuilder::Panel(row, "Card", {0.5f, 0.5f}, kRowSize, {0.0f, 0.0f}, kRowFace, 24.0f)
        ->raycastTarget = false;
    Text* label = WindowBuilder::Label(row, "Caption", {0.0f, 0.5f}, {320.0f, 92.0f}, {24.0f, 0.0f},
                                       caption, 34.0f, kInk, TextAlignment::Left, true);
    // A long translation shrinks from 34 down to 18 to fit the 320-unit box beside the control.
    label->autoSize = true;
    label->fontSizeMin = 18.0f;
    return row;
}

// Makes two buttons in the same place, of which one shows. Each names the present state, and
// tapping it sets the opposite one.
Object* SettingsManager::AddSwitch(std::string name, const std::string& caption,
                                   std::function<bool()> isOn, std::function<void(bool)> set) {
    Object* row = NewRow(name, caption);
    if (row == nullptr) return nullptr;
    Object* on = RowButton(row, "On", ButtonLook::Green, Localization::Get("settings_on", "On"))
                     ->gameObject();
    Object* off = RowButton(row, "Off", ButtonLook::Plain, Localization::Get("settings_off", "Off"))
                      ->gameObject();
    SettingsRowState* state = row->AddComponent<SettingsRowState>();
    // The closures hold copies of the pointers and of `isOn`, because they run long after this
    // method has returned.
    state->refresh = [on, off, isOn] {
        const bool shown = isOn();
        on->SetActive(shown);
        off->SetActive(!shown);
    };
    const auto flip = [this, state, set](bool to) {
        return [this, state, set, to] {
            Tapped();
            set(to);
            // Rereads the setting instead of trusting `to`, so if `set` did not take effect the
            // row still shows the real state.
            state->refresh();
        };
    };
    // The On button is visible while the setting is on, so its tap turns it off, and the other way
    // round.
    OnClick(on->GetComponent<Button>(), flip(false));
    OnClick(off->GetComponent<Button>(), flip(true));
    // The || matters: a click on On makes Off visible at once, and clicking that as well would
    // undo the change.
    state->press = [on, off](bool) { return ClickShown(on) || ClickShown(off); };
    // Called by hand because the component was added before its refresh was set, so OnEnable could
    // not have filled the row in.
    state->refresh();
    return row;
}

Object* SettingsManager::AddChoice(std::string name, const std::string& caption,
                                   std::vector<std::string> options, std::function<int()> current,
                                   std::function<void(int)> choose) {
    Object* row = NewRow(name, caption);
    if (row == nullptr) return nullptr;
    if (options.empty()) {
        Log::Error("SettingsManager: the choice \"{}\" has no options", name);
        // One placeholder keeps the count at 1, so the lookup has an entry to show and the
        // remainder below does not divide by zero.
        options.emplace_back("-");
    }
    Text* shown = nullptr;
    Button* button =
        WindowBuilder::LookButton(row, "Choice", {1.0f, 0.5f}, kControlSize, kControlPosition,
                                  ButtonLook::Blue, "", 30.0f, &shown);
    SettingsRowState* state = row->AddComponent<SettingsRowState>();
    const auto count = static_cast<int>(options.size());
    // Reads a stored choice outside the list as the first option, for instance after options have
    // been taken away.
    const auto index = [current, count] {
        const int at = current();
        return at >= 0 && at < count ? at : 0;
    };
    state->refresh = [shown, options, index] { shown->text = options[index()]; };
    OnClick(button, [this, state, index, count, choose] {
        Tapped();
        // Steps to the next option and wraps: of three, option 2 leads to 0. A stored 7 counts as
        // 0 and so leads to 1.
        choose((index() + 1) % count);
        state->refresh();
    });
    state->press = [button](bool) { return button->Click(); };
    state->refresh();
    return row;
}

// Unlike the switch and the choice, the button does not call Tapped, so an action that wants the
// tap feedback has to call it itself, as SendFeedback does.
Object* SettingsManager::AddButton(std::string name, const std::string& caption,
                                   const std::string& buttonText, std::function<void()> press) {
    Object* row = NewRow(name, caption);
    if (row == nullptr) return nullptr;
    Button* button = RowButton(row, "Button", ButtonLook::Orange, buttonText);
    OnClick(button, std::move(press));
    // Only `press` is set; there is no value on the row to reread.
    row->AddComponent<SettingsRowState>()->press = [button](bool) { return button->Click(); };
    return row;
}

Object* SettingsManager::Row(std::string_view name) const {
    if (rowsContent == nullptr) return nullptr;
    for (int i = 0; i < rowsContent->ChildCount(); ++i) {
        Object* row = rowsContent->Child(i)->gameObject();
        // Goes through the children in their order on screen, so the topmost row of that name is
        // returned.
        if (row->name == name) return row;
    }
    return nullptr;
}

// Taps a row's visible control from code. Returns false for an unknown name, a row without a
// state, or a control that did not take the click. On the reset row the first call opens the
// question and a second one answers it.
bool SettingsManager::Press(std::string_view name, bool confirm) {
    Object* row = Row(name);
    SettingsRowState* state = row != nullptr ? row->GetComponent<SettingsRowState>() : nullptr;
    return state != nullptr && state->press && state->press(confirm);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Window
//-------------------------------------------------------------------------------------------------

SettingsManager* SettingsManager::Build(GUIManager& gui, Object* canvas, Object* managers) {
    // The gear is painted when the atlas has no sprite of that name yet, so building the window
    // again reuses it, and an existing picture takes precedence.
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas != nullptr && atlas->Find(kGearSprite) == nullptr)
        atlas->AddItemSprite(kGearSprite, PaintGear);

    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Settings, "general_settings",
                                                   {680.0f, 1080.0f}, true, &gui);
    SettingsManager* settings = managers->AddComponent<SettingsManager>();
    // Has to come before the first NewRow, which refuses to build without it.
    settings->rowsContent = &WindowBuilder::ScrollingList(frame.panel, {0.5f, 1.0f},
                                                          {640.0f, 960.0f}, {0.0f, -80.0f}, 14.0f)
                                 ->transform();

    // The bottom rows first, so that every row added later stands above them.
    Object* feedback =
        settings->NewRow("feedback", Localization::Get("settings_feedback", "Send us feedback"));
    OnClick(RowButton(feedback, "Mail", ButtonLook::Blue,
                      Localization::Get("settings_feedback_button", "Mail")),
            [settings] { settings->SendFeedback(); });
    // Looks the button up by its name at each press, so the name "Mail" must match the one given
    // above.
    feedback->AddComponent<SettingsRowState>()->press = [feedback](bool) {
        return ClickShown(feedback->transform().Find("Mail")->gameObject());
    };

    Object* reset =
        settings->NewRow("reset", Localization::Get("settings_reset", "Reset progress"));
    // NewRow names its label "Caption"; the manager keeps it because the question is written over
    // the row's text.
    settings->resetAll_caption =
        reset->transform().Find("Caption")->gameObject()->GetComponent<Text>();
    // Reset and Yes share a position, as they do not show together.
    Button* first = RowButton(reset, "Reset", ButtonLook::Red,
                              Localization::Get("settings_reset_button", "Reset"));
    Button* yes = RowButton(reset, "Yes", ButtonLook::Red,
                            Localization::Get("settings_reset_yes", "Yes"), {110.0f, 76.0f});
    // -142 puts No 124 units left of Yes; with buttons 110 wide that leaves a gap of 14.
    Button* no =
        RowButton(reset, "No", ButtonLook::Green, Localization::Get("settings_reset_no", "No"),
                  {110.0f, 76.0f}, {-142.0f, 0.0f});
    OnClick(first, [settings] { settings->ResetAllProgress_ShowConfirmation(); });
    OnClick(yes, [settings] { settings->ResetAllProgress_Confirmation(true); });
    OnClick(no, [settings] { settings->ResetAllProgress_Confirmation(false); });
    settings->resetAll_firstButton = first->gameObject();
    settings->resetAll_confirmationYes = yes->gameObject();
    settings->resetAll_confirmationNo = no->gameObject();
    SettingsRowState* resetState = reset->AddComponent<SettingsRowState>();
    // A question left open when the window closed is not asked again when it opens.
    resetState->refresh = [settings] { settings->ResetAllProgress_Confirmation(false); };
    // While the first button shows, this clicks it and stops there, so a single call cannot both
    // open the question and answer it. The next call clicks Yes or No according to `confirm`.
    resetState->press = [settings](bool confirm) {
        return ClickShown(settings->resetAll_firstButton) ||
               ClickShown(confirm ? settings->resetAll_confirmationYes
                                  : settings->resetAll_confirmationNo);
    };
    // All three buttons were created visible, so the answers are hidden here.
    settings->ResetAllProgress_Confirmation(false);
    // Set once both bottom rows exist, and to the upper one, so that later rows land above the
    // pair and not between them.
    settings->bottomRows = feedback;

    // AddSwitch already shows the stored value through HapticsStatus. The two buttons are handed
    // to the manager afterwards, so that HapticsOn and HapticsOff can swap them when called from
    // elsewhere, such as Start.
    Object* haptics = settings->AddSwitch(
        "haptics", Localization::Get("general_vibration", "Vibration"), &HapticsStatus,
        [settings](bool on) { on ? settings->HapticsOn() : settings->HapticsOff(); });
    settings->hapticsButton_statusOn = haptics->transform().Find("On")->gameObject();
    settings->hapticsButton_statusOff = haptics->transform().Find("Off")->gameObject();
    Object* sound = settings->AddSwitch(
        "sound", Localization::Get("general_sound", "Sound"), &VolumeStatus,
        [settings](bool on) { on ? settings->SoundsOn() : settings->SoundsOff(); });
    // Found by the names AddSwitch gives its buttons; renaming them there would break these
    // lookups.
    settings->soundsButton_statusOn = sound->transform().Find("On")->gameObject();
    settings->soundsButton_statusOff = sound->transform().Find("Off")->gameObject();

    // The gear, at the foot of the right-hand column under the shop, the achievements and the
    // statistics, on the main screen and under every window.
    Transform* menuButtons = canvas->transform().Find("Menu Buttons");
    // Without the menu column the gear goes straight on the canvas, with the same offset from the
    // top right corner.
    Object* menu = menuButtons != nullptr ? menuButtons->gameObject() : canvas;
    Button* gear = WindowBuilder::LookButton(menu, kSettingsButton, {1.0f, 1.0f}, {84.0f, 84.0f},
                                             {-24.0f, -428.0f}, ButtonLook::Blue);
    WindowBuilder::Icon(gear->gameObject(), "Icon", kGearSprite, {0.5f, 0.5f}, {64.0f, 64.0f},
                        {0.0f, 0.0f});
    // The gear calls the window manager directly, so opening and closing the window does not pass
    // through the settings manager.
    gear->onClick.Subscribe(&gui, &GUIManager::ToggleSettingsWindow);
    return settings;
}
