// The frame clock of the running world: this frame's duration, the game time (scaled), real
// time, the frame count and the fixed physics step. Read anywhere; outside a running world the
// values are zero (the fixed step still reads 1/50 s).
#pragma once

class Time {
public:
    /// Seconds this frame took, scaled by timeScale (the fixed step inside FixedUpdate).
    static float deltaTime();
    /// Seconds this frame took, ignoring timeScale.
    static float unscaledDeltaTime();
    /// deltaTime smoothed over the last frames.
    static float smoothDeltaTime();
    /// Game seconds since the world started (sum of scaled frame times).
    static float time();
    static double timeAsDouble();
    /// Seconds since the world started, ignoring timeScale.
    static float unscaledTime();
    /// Real seconds since the world started (wall clock; in a headless run, the fixed frames).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    /// Frames begun since the world started (1 during the first frame).
    static int frameCount();
    /// Seconds of one fixed physics step (1/50).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    /// Game time of the last fixed step.
    static float fixedTime();
    /// Factor from real to game time (1 normal, 0 frozen); negative values are refused.
    static float timeScale();
    static void SetTimeScale(double scale);
};
