/*
 * Gathers clock and backup figures at the moment of writing; without a save keeper only the clock
 * count is added.
 */
#include "scenes/bot_saves.h"

#include "core/fair_clock.h"
#include "platform/engine/world.h"
#include "platform/store/backups.h"
#include "scenes/save_keeper.h"

#include <nlohmann/json.hpp>

void BotSaves::WriteSummary(nlohmann::json& summary) {
    summary["clock_back_seen"] = FairClock::BackStepsSeen();
    const World* world = World::Current();
    const SaveKeeper* keeper = world != nullptr ? world->FindService<SaveKeeper>() : nullptr;
    if (keeper == nullptr) return;
    summary["backups_made"] = keeper->made;
    // Counted afresh from the folder, so it can differ from the number made in this run.
    summary["backups"] = Backups::Good(keeper->folder).size();
}
