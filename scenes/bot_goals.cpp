#include "scenes/bot_goals.h"

#include "goals/stat_manager.h"

#include <nlohmann/json.hpp>

void BotGoals::WriteSummary(nlohmann::json& summary) {
    const StatManager* stats = StatManager::Instance();
    if (stats == nullptr) return;
    nlohmann::json totals = nlohmann::json::object();
    for (const StatTotal& total : StatManager::AllTotals())
        totals[total.key] = total.read(*stats).ToString();
    summary["stats"] = std::move(totals);
}
