// The pictures of the windows, painted into the interface atlas: one icon per upgrade (named
// as the upgrade records name them, "icon_hammer") and the video badge of the ad buttons. The coin
// ladder's sprites are painted too when nothing painted them yet, so texts can show every
// denomination.
#pragma once

class SpriteAtlas;

class WindowIcons {
public:
    static constexpr const char* kVideo = "icon_video";

    /// Paints every icon into `atlas` (again, in place, when called twice).
    static void Register(SpriteAtlas& atlas);
};
