// The pictures of the windows, painted into the interface atlas: one icon per upgrade (named
// as the upgrade records name them, "icon_hammer"), the video badge of the ad buttons and the
// padlock of locked rows. The coin ladder's sprites are painted too when nothing painted them
// yet, so texts can show every denomination.
#pragma once

class SpriteAtlas;

class WindowIcons {
public:
    static constexpr const char* kVideo = "icon_video";
    static constexpr const char* kLock = "icon_lock";

    /// Paints every icon into `atlas` (again, in place, when called twice).
    static void Register(SpriteAtlas& atlas);
};
