// The table scene with the windows of the presentation on its overlay: the window manager, the
// upgrades window (rows from the game's upgrade data), the help window and the reward windows,
// and a world manager to move between worlds. The first frame has not run yet.
#pragma once

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "core/upgrade.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "support/core_scene.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/upgrade_ui.h"
#include "ui/window_builder.h"

#include <vector>

class WindowsScene : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        worlds = Object::Create("Worlds")->AddComponent<WorldManager>();
        gui = WindowBuilder::Build(scene.overlay, Object::Create("Window Manager"));
    }

    /// The cost rows of the upgrades list, top to bottom.
    std::vector<UpgradeUI*> Rows() const {
        std::vector<UpgradeUI*> rows;
        if (gui->upgradesWindowContent == nullptr) return rows;
        for (int i = 0; i < gui->upgradesWindowContent->ChildCount(); ++i) {
            if (UpgradeUI* row =
                    gui->upgradesWindowContent->Child(i)->gameObject()->GetComponent<UpgradeUI>())
                rows.push_back(row);
        }
        return rows;
    }
    UpgradeUI* RowOf(const Upgrade* upgrade) const {
        for (UpgradeUI* row : Rows()) {
            if (row->upgradeToDisplay == upgrade) return row;
        }
        return nullptr;
    }
    /// The reward row of the push button.
    UpgradeUI* ButtonValueRow() const {
        return gui->upgradesWindow->GetComponentInChildren<UpgradeUI>(true);
    }
    RankRewardUI* RewardWindow(GuiWindow slot) const {
        return gui->Window(slot)->GetComponent<RankRewardUI>();
    }
    const BigNumber& Gold() const { return scene.currency->TotalCoinRawValueBalance(); }
    /// Ads are paid at once, as after the ads-removed purchase.
    AdsManager* AdsRemoved() {
        AdsManager::SetAdsRemoved(true);
        return Object::Create("Ads")->AddComponent<AdsManager>();
    }

    WorldManager* worlds = nullptr;
    GUIManager* gui = nullptr;
};
