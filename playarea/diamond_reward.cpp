/*
 * Passes a diamond's collection on to the game events hub, or does nothing while no hub exists.
 */
#include "playarea/diamond_reward.h"

#include "core/game_events_manager.h"

void DiamondReward::RaiseCollected() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnDiamondCollected.Raise();
}
