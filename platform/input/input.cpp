/*
 * Turns touches, keys, typed text and wheel turns that arrive at arbitrary moments into a steady
 * per-frame picture plus events. The static Input functions forward to one InputSystem per running
 * world, made and hooked into that world on first use. Queue calls just store; the world's input
 * hook then runs Frame, which ages the fingers, lets the sources queue more, applies the contacts
 * in order, tells the interface, raises the finger events and ends with the keys. Finger and key
 * state changes inside Frame and holds still for the rest of the frame. Without a world, queued
 * input is dropped.
 */
#include "platform/input/input.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/sdl_input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_system.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// One queued step of a touch. The order of the queue matters: Move and Up act on the finger that
// an earlier Down with the same id created.
struct Contact {
    enum Kind { Down, Move, Up } kind;
    int id;
    glm::vec2 position;
};

// The running world's input: fingers, queued contacts, listeners and seams.
class InputSystem {
public:
    InputSystem() = default;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    // Both hooks hold a reference to this system, so they have to leave the world before it is
    // gone.
    ~InputSystem() {
        if (host == nullptr) return;
        host->RemoveHook(frameHook);
        host->RemoveHook(pauseHook);
    }

    // Finds or creates the running world's system; nullptr without a world. A null host marks a
    // system not yet connected, so the hooks are added once per world. Capturing the system by
    // reference works because Service keeps it at a fixed heap address until the world ends.
    static InputSystem* Current() {
        World* world = World::Current();
        if (world == nullptr) return nullptr;
        InputSystem& system = world->Service<InputSystem>();
        if (system.host == nullptr) {
            SdlInput::Connect();
            system.host = world;
            system.frameHook = world->AddInputHook([&system] { system.Frame(); });
            system.pauseHook = world->AddPauseHook([&system](bool paused) {
                if (paused) system.ReleaseAll();
            });
        }
        return &system;
    }

    void Queue(Contact contact) { queued.push_back(contact); }

    // Queues an Up for each finger still down and each held key instead of changing them here, so
    // the releases go through the next Frame and raise the usual events.
    void ReleaseAll() {
        for (const Finger& finger : fingers) {
            if (!finger.up) queued.push_back({Contact::Up, finger.id, finger.position});
        }
        for (int key = 0; key < kKeyCount; ++key) {
            if (keysHeld[static_cast<size_t>(key)])
                queuedKeys.push_back({static_cast<Key>(key), false, std::nullopt});
        }
    }

    // The pointer is into `fingers` and lasts until that vector next grows or shrinks, which
    // happens in Frame.
    Finger* Find(int id) {
        for (Finger& finger : fingers) {
            if (finger.id == id) return &finger;
        }
        return nullptr;
    }

    void Frame();

    void QueueKey(Key key, bool down) { queuedKeys.push_back({key, down, std::nullopt}); }
    // The key and the false are fillers: ApplyKeys looks at the text first and skips the key
    // handling. Sharing the key queue keeps typing in order with Return or Backspace.
    void QueueText(std::string text) { queuedKeys.push_back({Key::Space, false, std::move(text)}); }
    void QueueWheel(glm::vec2 point, float steps) { queuedWheel.push_back({point, steps}); }
    bool KeyHeld(Key key) const { return keysHeld[static_cast<size_t>(key)]; }
    bool KeyWentDown(Key key) const { return keysDown[static_cast<size_t>(key)]; }

    Event<const Finger&> onDown, onSet, onUp, onTap;
    Event<Key> onKeyDown, onKeyUp;
    Event<const std::string&> onText;
    /// Whether a text line has the keyboard for this frame's keys, and from the next frame's.
    bool textCapture = false;
    // ApplyKeys copies this once before its loop, so a change made by a key or text listener does
    // not affect the keys left in the same batch.
    bool textCaptureNext = false;
    std::vector<Finger> fingers;
    std::vector<std::function<void()>> sources;
    std::function<Ray(glm::vec2)> raySource;
    std::function<bool(glm::vec2)> hitTest;
    bool reportedNoCamera = false;

private:
    void Apply(const Contact& contact);
    void MoveTo(Finger& finger, glm::vec2 position);
    void Lift(Finger& finger, glm::vec2 position);
    void ApplyKeys();

    /// A key going down or up, or (with text) text typed: in the order they came.
    struct KeyChange {
        Key key;
        bool down;
        std::optional<std::string> text;
    };
    struct WheelTurn {
        glm::vec2 point;
        float steps;
    };

    World* host = nullptr;
    World::HookId frameHook = 0;
    World::HookId pauseHook = 0;
    // Each queue has a partner that is swapped in while it is worked through. Whatever a listener
    // queues meanwhile lands in the other vector and waits for the next frame, and both keep their
    // memory.
    std::vector<Contact> queued;
    std::vector<Contact> applying;
    std::vector<KeyChange> queuedKeys;
    std::vector<KeyChange> applyingKeys;
    std::vector<WheelTurn> queuedWheel;
    std::vector<WheelTurn> applyingWheel;
    std::array<bool, kKeyCount> keysHeld{};
    /// Keys that went down this frame.
    std::array<bool, kKeyCount> keysDown{};
};

void InputSystem::Frame() {
    // A lifted finger stays in the list for the rest of its last frame, so game code running after
    // the hook can still see `up` and `tap`; it goes here.
    std::erase_if(fingers, [](const Finger& f) { return f.up; });
    for (Finger& finger : fingers) {
        finger.phase = FingerPhase::Stationary;
        finger.delta = glm::vec2(0.0f);
        finger.down = false;
    }
    // The sources run before the swap below, so what they queue counts this frame. A source must
    // not add another one, which would change this vector during the loop.
    for (const auto& pump : sources)
        pump();

    // A finger touching down while its id is still in use is lifted this frame and touches
    // down again on the next one, so that both are reported.
    applying.swap(queued);
    queued.clear();
    for (const Contact& contact : applying) {
        Finger* same = Find(contact.id);
        if (contact.kind == Contact::Down && same != nullptr) {
            // The finger is lifted where it last was, because the new position belongs to the next
            // touch and would add to the travel of this one. One already lifted in this batch is
            // left as it is.
            if (!same->up) Lift(*same, same->position);
            // By the time this contact comes up again, the start of the next Frame has erased the
            // old finger, so the id is free.
            queued.push_back(contact);
            continue;
        }
        Apply(contact);
    }
    applying.clear();

    // The interface hears of its presses, drags and releases before the game does.
    for (const Finger& finger : fingers) {
        // The press is sent at the start position since the finger may have moved within the same
        // batch; the PointerMove after it then brings the interface to the current position.
        if (finger.down) UiSystem::PointerDown(finger.id, finger.startPosition);
        if (finger.delta != glm::vec2(0.0f)) UiSystem::PointerMove(finger.id, finger.position);
        if (finger.up) UiSystem::PointerUp(finger.id, finger.position);
    }
    applyingWheel.swap(queuedWheel);
    queuedWheel.clear();
    for (const WheelTurn& turn : applyingWheel)
        UiSystem::Wheel(turn.point, turn.steps);
    applyingWheel.clear();

    // Listeners may queue contacts and read fingers, but the list does not change under them.
    for (const Finger& finger : fingers) {
        // Each event gets its own pass, so all downs come before all sets, then ups, then taps. A
        // finger that touches and lifts in one batch raises onDown, onUp and perhaps onTap, but no
        // onSet.
        if (finger.down) onDown.Raise(finger);
    }
    for (const Finger& finger : fingers) {
        if (!finger.up) onSet.Raise(finger);
    }
    for (const Finger& finger : fingers) {
        if (finger.up) onUp.Raise(finger);
    }
    for (const Finger& finger : fingers) {
        if (finger.tap) onTap.Raise(finger);
    }
    ApplyKeys();
}

// Plays the queued key changes and texts in arrival order, keeping the held state so that
// listeners hear real changes and not repeats.
void InputSystem::ApplyKeys() {
    applyingKeys.swap(queuedKeys);
    queuedKeys.clear();
    // Cleared here and not at the end, so GetKeyDown answers for the whole frame until the next
    // ApplyKeys.
    keysDown.fill(false);
    textCapture = textCaptureNext;
    for (const KeyChange& change : applyingKeys) {
        if (change.text) {
            onText.Raise(*change.text);
            continue;
        }
        // These keys still reach onKeyDown during text capture, so that whoever owns the text line
        // can act on them.
        const bool edits = change.key == Key::Return || change.key == Key::Backspace ||
                           change.key == Key::Escape || change.key == Key::Backquote;
        // Just presses are held back. A release must pass, or a key held when the capture began
        // would stay held; the release of a swallowed press is dropped by the next check, as the
        // key was never marked held.
        if (textCapture && change.down && !edits) continue;
        bool& held = keysHeld[static_cast<size_t>(change.key)];
        // Down, Down, Up for one key raises onKeyDown once and onKeyUp once.
        if (held == change.down) continue;
        held = change.down;
        // Stays true even if the key is released in the same batch, so a quick press gives
        // GetKeyDown true while GetKey is already false.
        if (change.down) keysDown[static_cast<size_t>(change.key)] = true;
        (change.down ? onKeyDown : onKeyUp).Raise(change.key);
    }
    applyingKeys.clear();
}

// Expects a Down whose id is free, which Frame sees to. A Move or Up for an unknown or already
// lifted finger does nothing.
void InputSystem::Apply(const Contact& contact) {
    Finger* finger = Find(contact.id);
    switch (contact.kind) {
        case Contact::Down: {
            Finger fresh;
            fresh.id = contact.id;
            fresh.phase = FingerPhase::Began;
            fresh.position = contact.position;
            fresh.startPosition = contact.position;
            fresh.startTime = Time::unscaledTime();
            fresh.down = true;
            // Decided once at touchdown and kept, so a finger that later slides on or off the
            // interface does not change its answer.
            fresh.startedOverGui = Input::IsPointerOverUi(contact.position);
            fingers.push_back(fresh);
            break;
        }
        case Contact::Move:
            if (finger != nullptr && !finger->up) MoveTo(*finger, contact.position);
            break;
        case Contact::Up:
            if (finger != nullptr && !finger->up) Lift(*finger, contact.position);
            break;
    }
}

// Adds up the moves of one frame and keeps the farthest distance from the start. A finger that
// starts at x 10 and moves to 15 and then 12 in one frame has delta 2 and travel 5, so coming back
// does not lower the travel a tap is judged by.
void InputSystem::MoveTo(Finger& finger, glm::vec2 position) {
    if (position == finger.position) return;
    finger.delta += position - finger.position;
    finger.position = position;
    finger.travel = std::max(finger.travel, glm::distance(position, finger.startPosition));
    // A finger that touched down this frame keeps Began even when it also moved; Moved can first
    // appear on the next frame.
    if (finger.phase != FingerPhase::Began) finger.phase = FingerPhase::Moved;
}

void InputSystem::Lift(Finger& finger, glm::vec2 position) {
    // Comes first so that the release point counts in delta and travel, and because MoveTo may set
    // the phase to Moved, which Ended must replace.
    MoveTo(finger, position);
    finger.phase = FingerPhase::Ended;
    finger.up = true;
    // The limit grows with the screen: at twice the default height a tap may travel twice
    // kTapMaxTravel.
    const float maxTravel =
        Input::kTapMaxTravel * static_cast<float>(Screen::height()) / Screen::kDefaultHeight;
    finger.tap = finger.Age() < Input::kTapMaxSeconds && finger.travel < maxTravel;
}

// Outside a running world the lists are scratch ones that nothing raises.
template <typename Payload = const Finger&>
Event<Payload>& Scratch(const char* which) {
    Log::Error("Input::{} needs a running world; the listener goes nowhere", which);
    // One list per payload type, so the four finger events share the same one here.
    static Event<Payload> scratch;
    return scratch;
}

void Queue(Contact contact) {
    if (InputSystem* system = InputSystem::Current()) system->Queue(contact);
}

}  // namespace

float Finger::Age() const {
    // Uses the same unscaled clock as startTime in Apply, so slowing or stopping game time does
    // not stretch the time allowed for a tap.
    return Time::unscaledTime() - startTime;
}

Ray Finger::GetRay() const {
    return Input::ScreenPointToRay(position);
}

// The event belongs to the running world, so listeners have to subscribe again in a new one.
Event<const Finger&>& Input::OnFingerDown() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onDown : Scratch("OnFingerDown");
}

Event<const Finger&>& Input::OnFingerSet() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onSet : Scratch("OnFingerSet");
}

Event<const Finger&>& Input::OnFingerUp() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onUp : Scratch("OnFingerUp");
}

Event<const Finger&>& Input::OnFingerTap() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onTap : Scratch("OnFingerTap");
}

const std::vector<Finger>& Input::Fingers() {
    static const std::vector<Finger> none;
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->fingers : none;
}

// Also finds a finger lifted this frame. The pointer must not be kept past the frame, as the next
// Frame may move or erase the finger.
const Finger* Input::GetFinger(int id) {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->Find(id) : nullptr;
}

void Input::QueueDown(int id, glm::vec2 position) {
    Queue({Contact::Down, id, position});
}

void Input::QueueMove(int id, glm::vec2 position) {
    Queue({Contact::Move, id, position});
}

void Input::QueueUp(int id, glm::vec2 position) {
    Queue({Contact::Up, id, position});
}

void Input::ReleaseAll() {
    if (InputSystem* system = InputSystem::Current()) system->ReleaseAll();
}

void Input::AddSource(std::function<void()> pump) {
    InputSystem* system = InputSystem::Current();
    // An empty pump is refused because calling an empty std::function throws.
    if (system != nullptr && pump) system->sources.push_back(std::move(pump));
}

void Input::SetRaySource(std::function<Ray(glm::vec2)> source) {
    // An empty function hands the rays back to the main camera.
    if (InputSystem* system = InputSystem::Current()) system->raySource = std::move(source);
}

void Input::SetInterfaceHitTest(std::function<bool(glm::vec2)> hitTest) {
    if (InputSystem* system = InputSystem::Current()) system->hitTest = std::move(hitTest);
}

// The ray source wins over the main camera. With neither, the error is logged once per world and a
// default ray returned, so callers always get a ray.
Ray Input::ScreenPointToRay(glm::vec2 screenPoint) {
    InputSystem* system = InputSystem::Current();
    if (system != nullptr && system->raySource) return system->raySource(screenPoint);
    if (const Camera* camera = Camera::Main()) return camera->ScreenPointToRay(screenPoint);
    if (system != nullptr && !system->reportedNoCamera) {
        system->reportedNoCamera = true;
        Log::Error("No camera to cast finger rays from; rays start at the origin along +z");
    }
    return Ray{};
}

Event<Key>& Input::OnKeyDown() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onKeyDown : Scratch<Key>("OnKeyDown");
}

Event<Key>& Input::OnKeyUp() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onKeyUp : Scratch<Key>("OnKeyUp");
}

bool Input::GetKey(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system != nullptr && system->KeyHeld(key);
}

bool Input::GetKeyDown(Key key) {
    const InputSystem* system = InputSystem::Current();
    return system != nullptr && system->KeyWentDown(key);
}

// Relies on the letter keys following Key::A in alphabetical order: 'C' becomes 'c', which is
// Key::A plus 2. Any other character gives Key::Space, so callers cannot tell it from a real
// space.
Key LetterKey(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return Key::Space;
    return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
}

void Input::QueueKey(Key key, bool down) {
    if (InputSystem* system = InputSystem::Current()) system->QueueKey(key, down);
}

Event<const std::string&>& Input::OnText() {
    InputSystem* system = InputSystem::Current();
    return system != nullptr ? system->onText : Scratch<const std::string&>("OnText");
}

void Input::QueueText(std::string text) {
    if (InputSystem* system = InputSystem::Current()) system->QueueText(std::move(text));
}

// Takes effect when ApplyKeys next starts; until then TextCaptured keeps its old answer.
void Input::SetTextCapture(bool on) {
    if (InputSystem* system = InputSystem::Current()) system->textCaptureNext = on;
}

bool Input::TextCaptured() {
    const InputSystem* system = InputSystem::Current();
    return system != nullptr && system->textCapture;
}

void Input::QueueWheel(glm::vec2 screenPoint, float steps) {
    if (InputSystem* system = InputSystem::Current()) system->QueueWheel(screenPoint, steps);
}

// A hit test that was set replaces the interface's own answer altogether; it also decides
// startedOverGui for new fingers.
bool Input::IsPointerOverUi(glm::vec2 screenPoint) {
    InputSystem* system = InputSystem::Current();
    if (system != nullptr && system->hitTest) return system->hitTest(screenPoint);
    return UiSystem::IsPointerOverUi(screenPoint);
}
