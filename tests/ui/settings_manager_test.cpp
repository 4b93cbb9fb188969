// The settings window: the first launch's switches, the switches' looks, store and effect (also
// before the window is ever opened), the feedback link, the reset confirmation, and the rows
// other settings add.
#include "windows_scene.h"

#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "core/sfx_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clips.h"
#include "platform/input/input.h"
#include "scenes/game_fixture.h"

#include "platform/audio/audio_mixer.h"
#include "platform/engine/scene_manager.h"
#include "platform/localization/localization.h"
#include "platform/services/haptic_service.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "support/services/scripted_link_opener.h"
#include "ui/settings_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Runs the settings window against a mixer and a link opener of its own, so volume and opened
// links can be read back. A test first writes any stored switches to Prefs, then calls Start,
// which builds the manager and runs its first frame, and then presses rows by name. Switch states
// are checked in three places: the row's look, the stored value and the effect on mixer or
// haptics.
class Settings : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        auto opener = std::make_unique<ScriptedLinkOpener>();
        // Services takes ownership in the next line; this plain pointer is kept to read the opened
        // links and is valid until TearDown replaces the service.
        links = opener.get();
        Services::SetLinks(std::move(opener));
    }
    void TearDown() override {
        Services::SetLinks(nullptr);
        WindowsScene::TearDown();
    }

    /// The window and its manager, started (one frame).
    SettingsManager* Start() {
        settings =
            SettingsManager::Build(*gui, scene.overlay->gameObject(), Object::Create("Managers"));
        // Has to be set before the step, because the first frame already applies the stored
        // volume, and the tests read it from this mixer.
        settings->mixer = &mixer;
        Step();
        return settings;
    }
    float Volume() const {
        // Starts at a value that no test expects, so a parameter the mixer doesn't know can't pass
        // for 0 dB, the level of sound on.
        float decibels = 1.0f;
        EXPECT_TRUE(mixer.GetFloat("MasterVolume", decibels));
        return decibels;
    }
    // The look is the name of a child of the row, "On" or "Off"; each is a separate object that is
    // switched active or inactive.
    bool Shows(std::string_view row, const char* look) const {
        return settings->Row(row)->transform().Find(look)->gameObject()->ActiveSelf();
    }

    AudioMixer mixer;
    SettingsManager* settings = nullptr;
    ScriptedLinkOpener* links = nullptr;
};

TEST_F(Settings, AFirstLaunchHasHapticsAndSoundOn) {
    // A level that neither switch position gives, so reading 0 afterwards proves that Start wrote
    // to the mixer.
    mixer.SetFloat("MasterVolume", -30.0f);
    Start();
    // The default of -1 tells a key that was never written from a stored 0: the first launch has
    // to store its choice, not merely act on it.
    EXPECT_EQ(Prefs::GetInt("HAPTICS_STATUS", -1), 1);
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 1);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_TRUE(Services::Haptics().IsEnabled());
    EXPECT_TRUE(settings->hapticsButton_statusOn->ActiveSelf());
    EXPECT_FALSE(settings->hapticsButton_statusOff->ActiveSelf());
    EXPECT_TRUE(settings->soundsButton_statusOn->ActiveSelf());
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Settings));
}

TEST_F(Settings, TheSwitchesFlipTheirLookTheStoreAndTheEffect) {
    Start();
    gui->ToggleSettingsWindow();
    ASSERT_TRUE(settings->Press("sound"));
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 0);
    // Sound off is -80 dB on the master volume and sound on is 0 dB.
    EXPECT_EQ(Volume(), -80.0f);
    EXPECT_TRUE(Shows("sound", "Off"));
    EXPECT_FALSE(Shows("sound", "On"));

    ASSERT_TRUE(settings->Press("haptics"));
    EXPECT_EQ(Prefs::GetInt("HAPTICS_STATUS", -1), 0);
    // The pulse below is asked of the service directly and still isn't counted, so the switch acts
    // in the service and callers need no check of their own.
    const int before = haptics->Count(HapticType::LightImpact);
    Services::Haptics().LightImpact();
    EXPECT_EQ(haptics->Count(HapticType::LightImpact), before);
    EXPECT_TRUE(Shows("haptics", "Off"));

    ASSERT_TRUE(settings->Press("sound"));
    ASSERT_TRUE(settings->Press("haptics"));
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_TRUE(Services::Haptics().IsEnabled());
    EXPECT_EQ(Prefs::GetInt("VOLUME_STATUS", -1), 1);
    EXPECT_EQ(Prefs::GetInt("HAPTICS_STATUS", -1), 1);
}

TEST_F(Settings, StoredSwitchesHoldFromTheFirstFrameWithoutOpeningTheWindow) {
    // Written before Start, as an earlier run would have left them; the window stays closed for
    // the whole test.
    Prefs::SetInt("VOLUME_STATUS", 0);
    Prefs::SetInt("HAPTICS_STATUS", 0);
    Start();
    EXPECT_EQ(Volume(), -80.0f);
    EXPECT_FALSE(Services::Haptics().IsEnabled());
    EXPECT_TRUE(settings->soundsButton_statusOff->ActiveSelf());
    EXPECT_TRUE(settings->hapticsButton_statusOff->ActiveSelf());
}

TEST_F(Settings, TheFeedbackLinkEscapesTheSubjectWithSpacesAsPercent20) {
    struct Case {
        const char* subject;
        const char* link;
    };
    // A space becomes %20, since mail programs may show a plus sign as it is, and a real plus
    // becomes %2B. Text outside ASCII is escaped byte by byte in UTF-8, so one ü gives the two
    // escapes %C3%BC. An empty subject leaves the parameter in place with nothing after it.
    const Case cases[] = {
        {"Quibbet Feedback", "mailto:a@b.c?subject=Quibbet%20Feedback"},
        {"1+1 & a/b?c=d#e", "mailto:a@b.c?subject=1%2B1%20%26%20a%2Fb%3Fc%3Dd%23e"},
        {"Grüße\n$(id)", "mailto:a@b.c?subject=Gr%C3%BC%C3%9Fe%0A%24%28id%29"},
        {"", "mailto:a@b.c?subject="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsManager::FeedbackLink("a@b.c", c.subject), c.link) << c.subject;

    Start();
    gui->ToggleSettingsWindow();
    ASSERT_TRUE(settings->Press("feedback"));
    // Comparing the whole list also checks that one press opens one link.
    EXPECT_EQ(links->opened,
              (std::vector<std::string>{"mailto:" + Services::Settings().feedback.address +
                                        "?subject=Quibbet%20Feedback"}));
}

TEST_F(Settings, NoOnTheConfirmationOnlyRestoresTheFirstButton) {
    Start();
    gui->ToggleSettingsWindow();
    const int scene = SceneManager::ActiveSceneIndex();
    ASSERT_TRUE(settings->Press("reset"));
    EXPECT_FALSE(settings->resetAll_firstButton->ActiveSelf());
    EXPECT_TRUE(settings->resetAll_confirmationYes->ActiveSelf());
    EXPECT_TRUE(settings->resetAll_confirmationNo->ActiveSelf());
    // Stored while the question is open, as a witness: together with the scene index taken above
    // it has to survive the answer No.
    Prefs::SetInt("PLAYER_GOLD_BALANCE_coeff", 5);

    // While the question is up, pressing the same row again answers No and doesn't confirm, so two
    // quick presses can't wipe the game.
    ASSERT_TRUE(settings->Press("reset"));
    // A frame passes before the checks, so work put off to the next frame would show as well.
    Step();
    EXPECT_TRUE(settings->resetAll_firstButton->ActiveSelf());
    EXPECT_FALSE(settings->resetAll_confirmationYes->ActiveSelf());
    EXPECT_FALSE(settings->resetAll_confirmationNo->ActiveSelf());
    EXPECT_EQ(settings->resetAll_caption->text, Localization::Get("settings_reset"));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), scene);
    EXPECT_EQ(Prefs::GetInt("PLAYER_GOLD_BALANCE_coeff"), 5);

    // A question left open when the window closes is gone when it opens again.
    ASSERT_TRUE(settings->Press("reset"));
    // Closing and opening again brings back the first button without an answer having been given.
    gui->ToggleSettingsWindow();
    gui->ToggleSettingsWindow();
    EXPECT_TRUE(settings->resetAll_firstButton->ActiveSelf());
    EXPECT_FALSE(settings->resetAll_confirmationYes->ActiveSelf());
}

TEST_F(Settings, AddedRowsStandAboveFeedbackAndFollowTheirSetting) {
    Start();
    // The rows hold no state of their own here: they read and write these locals through the
    // callbacks, which capture them by reference, so the locals must outlive the presses.
    bool reduced = false;
    int notation = 0;
    int exports = 0;
    settings->AddSwitch(
        "motion", "Reduced motion", [&] { return reduced; }, [&](bool on) { reduced = on; });
    settings->AddChoice(
        "notation", "Numbers", {"1.50K", "1.50e3", "1.50e3 eng"}, [&] { return notation; },
        [&](int index) { notation = index; });
    settings->AddButton("export", "Export save", "Export", [&] { ++exports; });
    gui->ToggleSettingsWindow();

    std::vector<std::string> order;
    for (int i = 0; i < settings->rowsContent->ChildCount(); ++i)
        order.push_back(settings->rowsContent->Child(i)->gameObject()->name);
    // Haptics and sound come first, added rows follow in the order they were added, and feedback
    // and reset stay last although they existed before the additions.
    EXPECT_EQ(order, (std::vector<std::string>{"haptics", "sound", "motion", "notation", "export",
                                               "feedback", "reset"}));

    EXPECT_TRUE(settings->Press("motion"));
    EXPECT_TRUE(reduced);
    EXPECT_TRUE(Shows("motion", "On"));
    // Looked up once and used again after the window has been reopened, so the row must be
    // refreshed in place and not rebuilt.
    const Text* choice = settings->Row("notation")
                             ->transform()
                             .Find("Choice/Label")
                             ->gameObject()
                             ->GetComponent<Text>();
    EXPECT_EQ(choice->text, "1.50K");
    // Each press moves to the next choice, and after the last of the three it wraps: 0, 1, 2, then
    // 0 again.
    for (int expected : {1, 2, 0}) {
        EXPECT_TRUE(settings->Press("notation"));
        EXPECT_EQ(notation, expected);
    }
    EXPECT_TRUE(settings->Press("export"));
    EXPECT_EQ(exports, 1);
    // A name without a row is answered with false.
    EXPECT_FALSE(settings->Press("nothing"));

    // Changed elsewhere, the rows show it when the window opens again.
    gui->ToggleSettingsWindow();
    // Both values change without their setters being called, so the rows can only learn of it by
    // asking the getters again on opening.
    reduced = false;
    notation = 2;
    gui->ToggleSettingsWindow();
    EXPECT_TRUE(Shows("motion", "Off"));
    EXPECT_EQ(choice->text, "1.50e3 eng");
}

}  // namespace

namespace {

/// The real game with the switches flipped in its settings window, and every place that makes a
/// sound or a pulse.
class SwitchesInTheGame : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        // The game's mixer is shared and outlives the fixture, so the silence set by the test is
        // undone here; otherwise later tests would start with the sound off.
        Audio::Mixer().SetFloat(SettingsManager::kMasterVolume, SettingsManager::kVolumeOn);
    }

    /// The loudest sample the game's mixer makes over the next tenth of a second.
    static float Loudness() {
        std::vector<float> samples(AudioClip::kSampleRate / 10);
        Audio::Mixer().Render(samples);
        float loudest = 0.0f;
        // The peak is taken, not an average, so a single sample other than zero counts as sound.
        // The absolute value is needed because a wave also swings below zero.
        for (float sample : samples)
            loudest = std::max(loudest, std::abs(sample));
        return loudest;
    }
    // The total over the pulse types since counting began. It doesn't start from zero at each
    // site, so callers compare it before and after.
    static int Pulses() {
        int pulses = 0;
        for (int type = 0; type < HapticService::kTypeCount; ++type)
            pulses += Services::Haptics().Count(static_cast<HapticType>(type));
        return pulses;
    }

    // One place that makes a sound or a pulse. The two flags say what it must produce while the
    // switches are on; with them off both are ignored and nothing may come out.
    struct Site {
        const char* name;
        bool sounds;
        bool pulses;
        std::function<void(SwitchesInTheGame&)> act;
    };
    static std::vector<Site> Sites() {
        // Turns a member function of SFXManager into an action. The instance is looked up when the
        // action runs, not when the list is built, so no pointer to an earlier manager is kept.
        const auto sfx = [](void (SFXManager::*play)()) {
            return [play](SwitchesInTheGame&) { (SFXManager::Instance()->*play)(); };
        };
        return {
            {"the button pushed by a finger", true, true,
             [](SwitchesInTheGame& t) {
                 // The finger stays down for 0.1 s so that the press is handled; the release is
                 // only queued here and is taken up by the step that ExpectEverySite makes
                 // afterwards.
                 Input::QueueDown(Input::kMouseFinger, ButtonScreenPoint());
                 t.StepSeconds(0.1);
                 Input::QueueUp(Input::kMouseFinger, ButtonScreenPoint());
             }},
            {"a window's toggle", false, true,
             [](SwitchesInTheGame&) { GUIManager::Active()->ToggleHelpWindow(); }},
            {"a coin collected", true, false, sfx(&SFXManager::CollectCoinFX)},
            {"gold spent", true, false, sfx(&SFXManager::SpendCoinFX)},
            {"a key collected", true, false, sfx(&SFXManager::CollectKeyFX)},
            {"an interface click", true, false, sfx(&SFXManager::UIInteractionFX)},
            {"the button released", true, false, sfx(&SFXManager::ButtonReleaseFX)},
            {"the flappy coin's flap", true, false, sfx(&SFXManager::FlappyCoinFlap)},
            {"the flappy coin's score", true, false, sfx(&SFXManager::FlappyCoinScore)},
            {"the flappy coin's fall", true, false, sfx(&SFXManager::FlappyCoinDeath)},
            {"any clip on the effects source", true, false,
             [](SwitchesInTheGame&) {
                 SFXManager::Instance()->PlayClipOneShot(&AudioClips::Get("upgrade"), 1.0f);
             }},
            {"a one-shot of the whole game (the earthquake)", true, false,
             [](SwitchesInTheGame&) { Audio::PlayOneShot(AudioClips::Get("earthquake"), 0.3f); }},
            {"the rhythm level's music", true, false,
             [](SwitchesInTheGame& t) {
                 // The rhythm level is switched on before its game is started, and the music gets
                 // 0.1 s to begin. The level stays on until ExpectEverySite goes back to the core
                 // one.
                 LevelManager::Instance()->EnableRhythm();
                 RhythmManager::Instance()->StartGame();
                 t.StepSeconds(0.1);
             }},
            {"every kind of pulse", false, true,
             [](SwitchesInTheGame&) {
                 for (int type = 0; type < HapticService::kTypeCount; ++type)
                     Services::Haptics().Play(static_cast<HapticType>(type));
             }},
        };
    }
    void ExpectEverySite(bool on) {
        for (const Site& site : Sites()) {
            // Cuts off what the previous site left ringing, which would otherwise be measured as
            // this site's sound.
            Audio::Mixer().StopAll();
            const int pulses = Pulses();
            site.act(*this);
            // Lets queued input and sounds started by the action take effect before the mixer is
            // rendered.
            world->Step();
            const float loudness = Loudness();
            const int pulsed = Pulses() - pulses;
            // With the switches on, just the flagged effects are required, and an unflagged one
            // isn't forbidden. With them off, both must be exactly zero at every site.
            if (on) {
                if (site.sounds) {
                    EXPECT_GT(loudness, 0.0f) << site.name;
                }
                if (site.pulses) {
                    EXPECT_GT(pulsed, 0) << site.name;
                }
            } else {
                EXPECT_EQ(loudness, 0.0f) << site.name;
                EXPECT_EQ(pulsed, 0) << site.name;
            }
        }
        // The rhythm site leaves its level enabled, so the next round would start in the wrong one
        // without this.
        LevelManager::Instance()->EnableCore();
    }
};

TEST_F(SwitchesInTheGame, OffNothingSoundsAndNothingPulsesAtAnyPlaceThatMakesThem) {
    Boot();
    GUIManager* gui = GUIManager::Active();
    SettingsManager* settings = SettingsManager::Active();
    // Run first with everything on: it proves that the sites are heard and felt at all, without
    // which the silence checked below would mean nothing.
    ExpectEverySite(true);

    gui->ToggleSettingsWindow();
    ASSERT_TRUE(settings->Press("sound"));
    ASSERT_TRUE(settings->Press("haptics"));
    gui->ToggleSettingsWindow();
    ExpectEverySite(false);

    // The next launch starts with them off, before the window is opened.
    Restart();
    ExpectEverySite(false);
}

}  // namespace
