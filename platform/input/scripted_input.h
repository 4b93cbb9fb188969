// Fingers played from code, for tests and the autoplay bot: presses, moves and releases, and the
// gestures built from them (a tap, a drag over some seconds). Calls made between two frames take
// effect together at the start of the next frame, through the same path as the mouse and touch
// screens; a gesture then plays one step per frame.
#pragma once

#include <glm/vec2.hpp>

class ScriptedInput {
public:
    /// Finger `id` touches down at `position` (screen pixels, top-left origin).
    static void Press(int id, glm::vec2 position);
    static void Move(int id, glm::vec2 position);
    /// Lifts finger `id` where it was last pressed or moved to.
    static void Release(int id);
    /// Down at `position` on the next frame, up on the frame after: a tap.
    static void Tap(glm::vec2 position, int id = 0);
    /// Down at `from` on the next frame, then moving in a straight line to reach `to` after
    /// `seconds` of unscaled time, where it is lifted.
    static void Drag(glm::vec2 from, glm::vec2 to, float seconds, int id = 0);
    /// Whether some call or gesture has not finished playing.
    static bool Busy();
};
