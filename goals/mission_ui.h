// One row of the missions window: the mission's description with its target, its progress as
// "count / target" over a bar, the reward ("x N" push values) on the claim button once it is
// completed, the claim-with-ad button while it is not, and a check mark once it is claimed.
#pragma once

#include "platform/engine/behaviour.h"

#include <cstdint>
#include <string>

class Button;
class Image;
class MissionData;
class Object;
class Text;

class MissionUI : public Behaviour {
public:
    /// The placement of the rewarded video that completes and claims a mission at once.
    static constexpr const char* kClaimWithAdPlacement = "Mission ClaimWithAd";

    Text* missionDescriptionText = nullptr;
    Text* missionProgressionText = nullptr;
    Text* claimRewardText = nullptr;
    /// Optional: the reward on the claim-with-ad button.
    Text* claimWithAdRewardText = nullptr;
    /// Optional: the reward, shown while the mission is not completed (for a row without a
    /// claim-with-ad button, whose label shows it otherwise).
    Text* pendingRewardText = nullptr;
    /// The bar's fill (fillAmount 0 … 1).
    Image* missionProgressionBar = nullptr;
    /// Optional: shown once the mission is claimed.
    Object* checkIcon = nullptr;
    Button* claimCompleteButton = nullptr;
    /// Optional: completes and claims the mission after a rewarded video.
    Button* claimWithAdButton = nullptr;
    /// The mission shown.
    MissionData* mission = nullptr;

    /// Binds the row to a mission (then UpdateMission draws it).
    void GetMission(MissionData* data) { mission = data; }
    /// Redraws the row from its mission.
    void UpdateMission();
    /// The claim button: the reward goes to the mission reward window.
    void ClaimButton_Complete();
    /// The claim-with-ad button: after the video the mission counts as reached and is claimed
    /// (without counting as a completed mission).
    void ClaimButton_Ad();

private:
    /// The claim-with-ad reward: the mission reached without notice, then claimed.
    static void CompleteAndClaim(uint64_t serial);
    /// Claims the mission, opens the reward window with its reward and redraws its row.
    static void ClaimAndShow(MissionData* data);
    /// The description and the progress text of the mission's own type.
    void DrawCounts(const std::string& description);
};
