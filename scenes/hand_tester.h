// The developer's hand-pose tester (`--show hands`): a simple hand, a palm with a thumb and four
// fingers, standing over the table, whose animator has one trigger and one state per pose; the
// letter keys set the triggers (handanimations) and the fingers bend to the pose the animator
// is in. A caption lists the keys and names the pose shown.
#pragma once

#include <memory>

class AnimatorController;
class Object;

class HandTester {
public:
    static constexpr const char* kHandName = "Test Hand";

    /// The hand's poses: one trigger and one state of the same name per pose, "Idle" first.
    static std::shared_ptr<const AnimatorController> Controller();
    /// Builds the hand in front of the main camera and its caption on the overlay named
    /// "Overlay"; returns the hand (nullptr with an error line when there is no camera).
    static Object* Build();
};
