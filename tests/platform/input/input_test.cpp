/*
 * Plays fingers and keys into the input layer and checks what comes out, frame by frame. Scripted
 * fingers, queued keys and SDL events all wait until the next Step, which turns them into finger
 * phases, key states and events, so a test queues first, steps, and only then reads. The fixture
 * writes the down, set, up and tap events into one list, which keeps their order across the four
 * kinds. A lifted finger can still be read in the frame of its up and is gone one Step later.
 */
#include "platform/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/world_fixture.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Holds values copied out of the Finger while its event runs, so a later frame that moves or drops
// the finger cannot change what was logged.
struct Report {
    std::string kind;
    int id;
    int frame;
    glm::vec2 position;
    bool overGui;
};

class InputTest : public WorldFixture {
protected:
    InputTest() {
        Listen(Input::OnFingerDown(), "down");
        Listen(Input::OnFingerSet(), "set");
        Listen(Input::OnFingerUp(), "up");
        Listen(Input::OnFingerTap(), "tap");
    }

    void Listen(Event<const Finger&>& event, std::string kind) {
        // The kind is captured by value because the parameter is gone long before the event fires.
        event.Subscribe(this, [this, kind](const Finger& f) {
            reports.push_back({kind, f.id, Time::frameCount(), f.position, f.startedOverGui});
        });
    }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Report& r : reports)
            n += r.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<Report> reports;
};

TEST_F(InputTest, OnlyShortStillTouchesAreTaps) {
    struct Case {
        const char* name;
        // A lambda that captures nothing converts to a plain function pointer, so a case's script
        // cannot hold state of its own.
        void (*play)();
        bool tap;
    };
    const Case cases[] = {
        {"tap",
         [] {
             ScriptedInput::Tap({300, 600});
         },
         true},
        {"slight wobble",
         [] {
             // The finger moves 10 across and 5 down, about 11 pixels in all, which is still near
             // enough to its start to count as a tap.
             ScriptedInput::Drag({300, 600}, {310, 605}, 0.1f);
         },
         true},
        {"quick drag",
         [] {
             // As brief as the wobble above but 200 pixels long, so the distance alone rules out
             // the tap.
             ScriptedInput::Drag({300, 600}, {300, 800}, 0.1f);
         },
         false},
        {"slow drag",
         [] {
             ScriptedInput::Drag({100, 600}, {600, 600}, 1.0f);
         },
         false},
        {"long press",
         [] {
             // Start and end are the same point, so only the half second it is held can rule out
             // the tap.
             ScriptedInput::Drag({300, 600}, {300, 600}, 0.5f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so reports of the case before would otherwise be
        // counted again.
        reports.clear();
        c.play();
        while (ScriptedInput::Busy())
            Step();
        // Once the script has run out the finger may still be listed as lifted; one more frame
        // drops it, which the check for an empty finger list needs.
        Step();
        EXPECT_EQ(Count("down"), 1);
        EXPECT_EQ(Count("up"), 1);
        EXPECT_EQ(Count("tap"), c.tap ? 1 : 0);
        EXPECT_TRUE(Input::Fingers().empty());
    }
}

TEST_F(InputTest, HeldIsReportedEveryFrameBetweenDownAndUp) {
    ScriptedInput::Press(3, {100, 200});
    Step();
    // Frames are later compared as offsets from this one, so the test does not depend on how many
    // frames ran before it.
    const int downFrame = Time::frameCount();
    ASSERT_NE(Input::GetFinger(3), nullptr);
    EXPECT_EQ(Input::GetFinger(3)->phase, FingerPhase::Began);
    Step();
    EXPECT_EQ(Input::GetFinger(3)->phase, FingerPhase::Stationary);
    ScriptedInput::Move(3, {130, 240});
    Step();
    // Fetched again after the Step rather than kept from before it, and read only until the next
    // one.
    const Finger* moved = Input::GetFinger(3);
    EXPECT_EQ(moved->phase, FingerPhase::Moved);
    EXPECT_EQ(moved->delta, glm::vec2(30, 40));
    // A move of 30 by 40 has the length 50, the square root of 900 + 1600.
    EXPECT_FLOAT_EQ(moved->travel, 50.0f);
    // These two idle frames are offsets 3 and 4, after the down at 0, the still frame at 1 and the
    // move at 2; the release then falls on 5.
    StepFrames(2);
    ScriptedInput::Release(3);
    Step();
    EXPECT_EQ(Input::GetFinger(3)->phase, FingerPhase::Ended);
    Step();
    EXPECT_EQ(Input::GetFinger(3), nullptr);

    // down on its frame, held on each of the five frames it was down, up on the sixth
    std::vector<std::string> order;
    std::vector<int> frames;
    for (const Report& r : reports) {
        order.push_back(r.kind);
        frames.push_back(r.frame - downFrame);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"down", "set", "set", "set", "set", "set", "up"}));
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 2, 3, 4, 5}));
    // Release takes no position, so the up carries the last point the finger was moved to.
    EXPECT_EQ(reports.back().position, glm::vec2(130, 240));
}

TEST_F(InputTest, OverInterfaceIsAskedOnceAtFingerDown) {
    std::vector<glm::vec2> asked;
    // Everything below y = 1000 on the screen counts as interface here, and each question is noted
    // so that the questions can be counted.
    Input::SetInterfaceHitTest([&asked](glm::vec2 p) {
        asked.push_back(p);
        return p.y > 1000.0f;
    });
    ScriptedInput::Press(1, {360, 1100});
    ScriptedInput::Press(2, {360, 100});
    Step();
    // Finger 1 leaves the interface area, yet its flag stays true and no third question is asked:
    // the answer belongs to the press, not to the current position.
    ScriptedInput::Move(1, {360, 300});
    Step();
    EXPECT_TRUE(Input::GetFinger(1)->startedOverGui);
    EXPECT_FALSE(Input::GetFinger(2)->startedOverGui);
    EXPECT_EQ(asked.size(), 2u);

    // An empty function takes the hit test away, so the same point that counted as interface
    // before no longer does. It also drops the lambda that refers to the local list.
    Input::SetInterfaceHitTest({});
    ScriptedInput::Tap({360, 1100}, 4);
    Step();
    EXPECT_FALSE(Input::GetFinger(4)->startedOverGui);
}

TEST_F(InputTest, TheInterfaceHearsOfFingersAndClaimsThoseOnItsControls) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Of(Object::Create("Claim", canvas));
    // The rect is 200 wide around the middle of a 720 pixel screen, so it spans x 260 to 460, and
    // the tap at (360, 1230) lands in its centre.
    rect->SetFixed({0.5f, 0.0f}, {200.0f, 100.0f}, {0.0f, 50.0f});  // screen y 1180 … 1280
    rect->gameObject()->AddComponent<Image>();
    int clicks = 0;
    rect->gameObject()->AddComponent<Button>()->onClick.Subscribe(this, [&clicks] { ++clicks; });

    ScriptedInput::Tap({360, 1230});
    // A different finger id lets both taps run side by side, which puts the two downs first in the
    // list, ahead of any held or up report.
    ScriptedInput::Tap({360, 600}, 1);
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
    // An assert, since the next checks index into the list. Eight reports also show that a finger
    // claimed by the button is still reported to the other listeners.
    ASSERT_EQ(reports.size(), 8u);     // down, held, up and tap of each
    EXPECT_TRUE(reports[0].overGui);   // finger 0 down, over the button
    EXPECT_FALSE(reports[1].overGui);  // finger 1 down, over the table
}

// The mouse id defaults to an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event as one SDL
// made up from a touch. Positions are in pixels.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, unlike the pixels of mouse
// events. The device id is fixed, so only the finger id tells touches apart.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, MouseIsFingerZeroAndTouchesAreScaledToTheScreen) {
    SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 50));
    // SDL's mouse copy of a touch must not count twice.
    SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 600, 600, SDL_TOUCH_MOUSEID));
    SdlInput::HandleEvent(Touch(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    SdlInput::HandleEvent(Touch(SDL_FINGERDOWN, 9002, 1.0f, 1.0f));
    Step();
    // The mouse takes id 0 and the two touches take 1 and 2 in order of arrival, whatever large
    // ids SDL gave them.
    ASSERT_EQ(Input::Fingers().size(), 3u);
    EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(40, 50));
    // Scaled to 720 by 1280: 0.5 * 720 = 360 and 0.25 * 1280 = 320.
    EXPECT_EQ(Input::GetFinger(1)->position, glm::vec2(360, 320));
    EXPECT_EQ(Input::GetFinger(2)->position, glm::vec2(720, 1280));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Motion events carry the buttons held at the time; the left one is set here because this is a
    // drag and not a hover.
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 45;
    motion.motion.y = 50;
    SdlInput::HandleEvent(motion);
    SdlInput::HandleEvent(Touch(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    Step();
    EXPECT_EQ(Input::GetFinger(0)->phase, FingerPhase::Moved);
    EXPECT_EQ(Input::GetFinger(1)->phase, FingerPhase::Ended);

    // A new touch reuses the freed id; scripted fingers share the same path.
    SdlInput::HandleEvent(Touch(SDL_FINGERDOWN, 9003, 0.0f, 0.0f));
    SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 45, 50));
    ScriptedInput::Press(10, {1, 2});
    Step();
    EXPECT_EQ(Input::GetFinger(1)->position, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetFinger(0)->up);
    // The mouse moved only 5 pixels between press and release, so it still ends as a tap.
    EXPECT_TRUE(Input::GetFinger(0)->tap);
    EXPECT_TRUE(Input::GetFinger(10)->down);
    EXPECT_EQ(Count("tap"), 2);  // the mouse click and the lifted touch
}

TEST_F(InputTest, RaysGoThroughTheMainCameraUnlessASourceIsSet) {
    Object* eye = Object::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 5, -10});
    const Camera* camera = eye->AddComponent<Camera>();
    ScriptedInput::Press(0, {100, 900});
    Step();
    const Ray ray = Input::GetFinger(0)->GetRay();
    // The camera's own answer for the same pixel is the reference, so the test needs no projection
    // figures of its own.
    const Ray expected = camera->ScreenPointToRay({100, 900});
    EXPECT_LT(glm::distance(ray.origin, expected.origin), 1e-5f);
    EXPECT_LT(glm::distance(ray.direction, expected.direction), 1e-5f);

    // The source writes the screen point into the ray's origin, which shows what it was given. No
    // Step lies between, so the ray is worked out when GetRay is called and not stored with the
    // finger.
    Input::SetRaySource([](glm::vec2 p) { return Ray{{p.x, p.y, 0}, {0, -1, 0}}; });
    EXPECT_EQ(Input::GetFinger(0)->GetRay().origin, glm::vec3(100, 900, 0));
}

TEST_F(InputTest, APressOnAFingerStillDownLiftsItFirst) {
    ScriptedInput::Press(0, {10, 10});
    Step();
    // The second press takes two frames: the first Step only lifts the old finger, at its old
    // place, and the next one puts it down at the new place. That way each down keeps its own up.
    ScriptedInput::Press(0, {500, 500});
    Step();
    EXPECT_TRUE(Input::GetFinger(0)->up);
    EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(10, 10));
    Step();
    EXPECT_TRUE(Input::GetFinger(0)->down);
    EXPECT_EQ(Input::GetFinger(0)->position, glm::vec2(500, 500));

    // Going to the background lifts every finger.
    world.SetPaused(true);
    // No release was queued, so the up seen here comes from the pause alone.
    Step();
    EXPECT_TRUE(Input::GetFinger(0)->up);
    EXPECT_EQ(Count("down"), 2);
    EXPECT_EQ(Count("up"), 2);
}

TEST_F(InputTest, ReleasingAFingerNeverPressedIsReportedAndIgnored) {
    // Muted lines still reach a capture, so the expected error can be checked without showing up
    // in the test's output.
    Log::SetMuted(true);
    LogCapture log;
    ScriptedInput::Release(5);
    Step();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("finger 5 was never pressed"));
    EXPECT_TRUE(reports.empty());
}

}  // namespace

TEST_F(InputTest, KeysArePressedOnceHeldAndReleased) {
    // Presses and releases go into one list, with true for a press, so that the order between the
    // two events is checked as well.
    std::vector<std::pair<Key, bool>> keys;
    Input::OnKeyDown().Subscribe(this, [&keys](Key key) { keys.emplace_back(key, true); });
    Input::OnKeyUp().Subscribe(this, [&keys](Key key) { keys.emplace_back(key, false); });
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_SPACE;
    SDL_Event repeat = press;
    // SDL sets this on the extra key-down events it sends while a key is held; they must not count
    // as new presses.
    repeat.key.repeat = 1;
    SDL_Event other = press;
    // F1 is missing from the expected list below: a key the input does not know is passed over
    // without an event.
    other.key.keysym.sym = SDLK_F1;
    SDL_Event letter = press;
    letter.key.keysym.sym = SDLK_q;
    SdlInput::HandleEvent(press);
    SdlInput::HandleEvent(repeat);
    SdlInput::HandleEvent(other);
    SdlInput::HandleEvent(letter);
    Step();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Q));
    Step();
    EXPECT_TRUE(Input::GetKey(Key::Space));  // held, not pressed again
    // The pressed state lasts a single frame, while the held state goes on until the release.
    EXPECT_FALSE(Input::GetKeyDown(Key::Q));
    EXPECT_TRUE(Input::GetKey(Key::Q));

    // Losing focus releases it; a second release changes nothing.
    Input::ReleaseAll();
    Input::QueueKey(Key::Space, false);
    // Queued after the releases, so it survives them: the same Step first lets Space and Q go and
    // then presses Escape.
    Input::QueueKey(Key::Escape, true);
    Step();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    const std::vector<std::pair<Key, bool>> expected{{Key::Space, true},
                                                     {Key::Q, true},
                                                     {Key::Space, false},
                                                     {Key::Q, false},
                                                     {Key::Escape, true}};
    EXPECT_EQ(keys, expected);
}

// In a window (xvfb-run -a gives one): a click reaches the input once, and an event the filter
// swallows (a dialog's own press) not at all.
TEST_F(InputTest, AWindowsClickReachesTheInputOnceUnlessTheFilterSwallowsIt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    ASSERT_TRUE(RenderSystem::Open(720, 1280, "Quibbet input"));
    RenderSystem::Attach(world);
    // Up to here tests handed events straight to HandleEvent; from now on they come out of SDL's
    // queue when PollEvents runs.
    SdlInput::Connect();
    for (const bool swallowed : {false, true}) {
        SCOPED_TRACE(swallowed);
        reports.clear();
        SdlInput::SetFilter([swallowed](const SDL_Event&) { return swallowed; });
        SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 40, 50);
        SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 40, 50);
        down.button.windowID = up.button.windowID = 0;
        // SDL copies the event into its queue, so the locals need not outlive the call.
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        RenderSystem::PollEvents();
        Step();
        Step();
        EXPECT_EQ(Count("down"), swallowed ? 0 : 1);
        EXPECT_EQ(Count("tap"), swallowed ? 0 : 1);
    }
    // The last round leaves a filter that swallows everything, and it would stay set after this
    // test.
    SdlInput::SetFilter(nullptr);
    RenderSystem::Close();
}
