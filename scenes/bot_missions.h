// The autoplay bot and the missions: whenever a mission (or the ad mission) waits to be claimed
// and no reward window is up, it opens the missions window, presses that row's claim button and
// closes the window again; the reward window's plain claim is taken as soon as it shows. It counts
// the claims for the run summary.
#pragma once

#include <nlohmann/json.hpp>

class GameEventsManager;

class BotMissions {
public:
    /// Claims one ready mission through the missions window; true when it pressed a button.
    static bool ClaimReady();
    /// Takes the mission reward window's plain claim as soon as it shows; true when it did.
    static bool CollectReward();
    /// Starts counting the claims of a game scene's hub (once per hub).
    static void Follow(GameEventsManager* hub);
    /// Adds "missions_claimed" to the summary.
    static void WriteSummary(nlohmann::json& summary);

    int claimed = 0;

private:
    void OnMissionClaimed();
};
