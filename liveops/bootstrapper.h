// The bootstrap scene's start-up: it starts analytics and attribution, waits for the attribution
// authorisation, the notifications and the remote configuration, chooses the menu buttons'
// animation set, starts the social SDK, applies the material style, fills the object pools so
// the first pushes take coins from them, and then loads the game scene.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <vector>

class AnalyticsInit;
class AttributionHandler;
class ButtonAnimManager;
class GameNotificationManager;
class MaterialManager;

class Bootstrapper : public Behaviour {
public:
    static constexpr int GAME_SCENE_INDEX = 1;

    AnalyticsInit* analyticsInit = nullptr;
    AttributionHandler* attributionHandler = nullptr;
    GameNotificationManager* gnm = nullptr;
    MaterialManager* mm = nullptr;
    ButtonAnimManager* bam = nullptr;
    /// Templates whose pools are filled before the game scene loads.
    std::vector<ObjectTemplate> poolsToPreload;
    /// Instances each of those pools holds once filled.
    int preloadAmount = 250;

    /// Starts the boot on the scene's first frame.
    void Start() override;

private:
    Routine Boot();
};
