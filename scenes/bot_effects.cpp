/*
 * Copies the burst counters and the accessibility settings into the summary as they stand at the
 * moment of the call.
 */
#include "scenes/bot_effects.h"

#include "core/accessibility.h"
#include "ui/vfx_manager.h"

#include <nlohmann/json.hpp>

void BotEffects::WriteSummary(nlohmann::json& summary) {
    summary["effects"] = {{"coin_bursts", VFXManager::burstsPlayed.Get()},
                          {"burst_coins", VFXManager::coinsArrived.Get()},
                          {"reduced_motion", Accessibility::ReducedMotion()},
                          {"text_size", Accessibility::TextSize()}};
}
