// The pool templates of the play-area events, built from code: the runners with their props
// (the dynamite stick, the bomb) and animations, the impact effects and the earthquake's dust,
// the diamond, the special chest and the flying chest; and the tap-tap runners, which are built
// fresh each time rather than pooled.
// Every figure is made of the engine's procedural meshes, sized and coloured to read at a glance
// on a phone screen.
#pragma once

#include "platform/pool/pool.h"

#include <vector>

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
    static constexpr const char* kDiamond = "Diamond";
    static constexpr const char* kSpecialChest = "SpecialChest";
    static constexpr const char* kFlyingChest = "FlyingChest";
    static constexpr const char* kPopEffect = "Balloon Pop Effect";

    /// Registers (or replaces) every template above with the pool.
    static void Register();
    /// The tap-tap runner variants, each a factory that builds one afresh.
    static std::vector<Pool::Factory> TapTapRunners();
};
