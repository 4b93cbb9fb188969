// The player's accessibility settings, kept in the store: reduced motion (no camera shake, no
// flashes, calmer coin bursts) and the size of the interface's texts. The effects read them when
// they play; the text size is handed to the interface when a scene starts and when it changes.
#pragma once

class Accessibility {
public:
    /// Stored keys: 1 for reduced motion (0 or missing: full motion); the text size in percent
    /// of the designed size.
    static constexpr const char* kReducedMotionKey = "SETTINGS_REDUCED_MOTION";
    static constexpr const char* kTextSizeKey = "SETTINGS_TEXT_SIZE";
    /// The text sizes offered, in percent: normal, large, largest.
    static constexpr int kTextSizes[] = {100, 125, 150};
    static constexpr int kMinTextSize = 100;
    static constexpr int kMaxTextSize = 150;

    /// Whether the player asked for less motion.
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);
    /// The text size in percent (100 when missing; a stored value outside 100 … 150 gets one
    /// error line and reads as 100).
    static int TextSize();
    /// Stores the size (clamped to 100 … 150) and applies it to the interface at once.
    static void SetTextSize(int percent);
    /// The next size offered after the current one (after the largest: normal again).
    static int NextTextSize();
    /// Hands the stored text size to the interface (every text grows as far as its box allows).
    static void Apply();
};
