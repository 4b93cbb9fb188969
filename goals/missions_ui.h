// The missions window: the fixed row of the ad mission over one row per mission of the list,
// the countdown to the next daily reset, and the button that draws the list again after a
// rewarded video. Rows are redrawn as their missions count, complete and are claimed.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <vector>

class GUIManager;
class MissionData;
class MissionManager;
class MissionUI;
class Object;
class Transform;

class MissionsUI : public Behaviour {
public:
    /// The placement of the rewarded video that draws the list again.
    static constexpr const char* kRefreshPlacement = "Refresh Missions";

    static MissionsUI* Active() { return Singleton<MissionsUI>::Get(); }

    /// Where the rows of the list go, and the builder of one row (an object with a MissionUI).
    Transform* missionsUIcontent = nullptr;
    Pool::Factory missionUIprefab;
    /// The ad mission's fixed row.
    MissionUI* adMissionUI = nullptr;
    /// The created rows, in list order, and their row components.
    std::vector<Object*> spawnedMissionUIobjects;
    std::vector<MissionUI*> missionsUI;

    void Awake() override;
    /// Opening the window: every row drawn, then redrawn as its mission changes.
    void OnEnable() override;
    void OnDisable() override;

    /// Binds and draws the ad row, then makes one row per mission of the list.
    void RefreshAllMissionUIs();
    /// Redraws the row bound to `missionToUpdate`, if any.
    void UpdateMission(MissionData* missionToUpdate);
    /// Claims the mission holding `missionData` (zero when none does) and returns its reward.
    BigNumber ClaimMissionReward(MissionData* missionData);
    /// The refresh button: a rewarded video, then the list drawn again.
    void RefreshMissionsAd();

    /// The window, closed and plugged into its slot of `gui`; its countdown becomes the
    /// `missions` manager's time display.
    static MissionsUI* BuildWindow(Object* canvas, GUIManager* gui, MissionManager* missions);
    /// One row (the row template).
    static Object* BuildRow();

private:
    void OnMissionRemoved();
};
