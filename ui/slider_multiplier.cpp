/*
 * A routine started on enabling bounces the slider's marker and hands the multiplier of the zone
 * it stands in to the reward window.
 */
#include "ui/slider_multiplier.h"

#include "core/i_ads.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/slider.h"
#include "ui/rank_reward_ui.h"

#include <algorithm>
#include <cmath>

namespace {

/// `t` bounced between 0 and `length`: rising to length, falling back to 0, and so on.
float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float cycle = std::fmod(std::fabs(t), 2.0f * length);
    // With length 1, t = 1.25 gives cycle 1.25 and returns 0.75.
    return cycle <= length ? cycle : 2.0f * length - cycle;
}

}  // namespace

void SliderMultiplier::Awake() {
    if (slider == nullptr) slider = GetComponent<Slider>();
}

void SliderMultiplier::OnEnable() {
    // ZoneAt takes the first match, so chances must ascend; among equals the earlier-listed zone
    // wins.
    std::stable_sort(areas.begin(), areas.end(), SliderAreaComparer{});
    StartRoutine(MoveMarker());
}

const SliderArea* SliderMultiplier::ZoneAt(float distance) const {
    if (areas.empty()) return nullptr;
    for (const SliderArea& area : areas) {
        if (area.chance >= distance) return &area;
    }
    return &areas.back();
}

Routine SliderMultiplier::MoveMarker() {
    float t = 0.0f;
    float d = 0.0f;
    for (;;) {
        co_await EndOfFrame{};
        // Skipped frames leave t alone, so the marker resumes where it stopped.
        if (IAds::WatchingAd || slider == nullptr) continue;
        t += Time::deltaTime() * (speed + easeIntensity * d);
        slider->SetValue(PingPong(t, slider->MaxValue()));
        // On a bar of maximum 1, value 0.3 gives PingPong(0.7, 0.5) = 0.3.
        d = PingPong(1.0f - slider->Value(), 0.5f);
        const SliderArea* zone = ZoneAt(d);
        if (zone != nullptr && relatedUI != nullptr) relatedUI->UpdateMultiplier(zone->multiplier);
    }
}
