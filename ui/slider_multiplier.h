// The reward window's timing bar: a marker slides to and fro along the bar, faster towards the
// middle, and the zone it stands in sets the window's ad multiplier, so the player presses the
// ad button when the marker crosses the best zone.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <vector>

class RankRewardUI;
class Slider;

/// One zone of the bar: it covers the marker while its distance from the nearer end of the bar
/// (0 … 0.5 of a bar of length 1) is at most `chance` and above the previous zone's.
struct SliderArea {
    float multiplier = 1.0f;
    float chance = 0.0f;
};

/// Orders zones by chance, ascending (equal chances compare equal).
struct SliderAreaComparer {
    bool operator()(const SliderArea& a, const SliderArea& b) const { return a.chance < b.chance; }
};

class SliderMultiplier : public Behaviour {
public:
    /// The window whose multiplier the bar sets.
    RankRewardUI* relatedUI = nullptr;
    std::vector<SliderArea> areas;
    /// Bar lengths per second at the ends, and the extra speed per unit of distance from them.
    float speed = 2.5f;
    float easeIntensity = 2.5f;
    /// The bar (value from 0 to its maximum); the one on this object unless set.
    Slider* slider = nullptr;

    void Awake() override;
    /// Sorts the zones and sets the marker going; every time the bar is shown it starts again
    /// from the left end.
    void OnEnable() override;

    /// The zone for a distance from the nearer end: the first by ascending chance whose chance
    /// is at least `distance`, else the last; nullptr when there are no zones.
    const SliderArea* ZoneAt(float distance) const;

private:
    /// Moves the marker at the end of every frame (not while an ad is watched) while shown.
    Routine MoveMarker();
};
