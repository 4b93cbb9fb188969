// The pool templates of the play-area events, built from code: the runners with their props
// (the dynamite stick, the bomb) and animations, the impact effects and the earthquake's dust.
// Every figure is made of the engine's procedural meshes, sized and coloured to read at a glance
// on a phone screen.
#pragma once

class PlayAreaTemplates {
public:
    // Template names.
    static constexpr const char* kDynamiteRunner = "DynamiteRunner";
    static constexpr const char* kHammerRunner = "HammerRunner";
    static constexpr const char* kMoleRunner = "MoleRunner";
    static constexpr const char* kBomberRunner = "BomberRunner";
    static constexpr const char* kGiantKickRunner = "GiantKickRunner";
    static constexpr const char* kGiantHand = "GiantHand";
    static constexpr const char* kDynamite = "Dynamite";
    static constexpr const char* kBomb = "Bomb";
    static constexpr const char* kBlastEffect = "Runner Blast Effect";
    static constexpr const char* kSparksEffect = "Hammer Sparks Effect";
    static constexpr const char* kDustEffect = "Runner Dust Effect";
    static constexpr const char* kEarthquakeEffect = "EarthquakeEffect";

    /// Registers (or replaces) every template above with the pool.
    static void Register();
};
