#include "scenes/bot_saves.h"

#include "core/fair_clock.h"

#include <nlohmann/json.hpp>

void BotSaves::WriteSummary(nlohmann::json& summary) {
    summary["clock_back_seen"] = FairClock::BackStepsSeen();
}
