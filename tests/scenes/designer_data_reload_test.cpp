// The designer's reload key: a good upgrades file changes the running upgrades' costs and keeps
// their levels; a broken one keeps what was loaded before and says why in one line.
#include "scenes/designer_data_reload.h"

#include "game_fixture.h"

#include "core/data_path.h"
#include "core/game_data.h"
#include "platform/log/log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class DesignerDataReloadTest : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        GameData::Load(GameDataFolder());
    }

    /// Writes `text` as the upgrades file of the designer's folder.
    void WriteUpgrades(const std::string& text) {
        std::ofstream(designer / "upgrades.json") << text;
    }

    TempDir designer;
};

TEST_F(DesignerDataReloadTest, AGoodFileChangesTheCostsAndABrokenOneKeepsThem) {
    Boot();
    Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
    button.level() = 3;
    const BigNumber cost = button.gradualUnlock.GetCostAlphaNFor(3);

    std::ifstream shipped(GameDataFolder() / "upgrades.json");
    nlohmann::json upgrades = nlohmann::json::parse(shipped);
    upgrades["buttonValue_upgrade"]["gradualUnlock"]["cost_startValue"] =
        2 * upgrades["buttonValue_upgrade"]["gradualUnlock"]["cost_startValue"].get<double>();
    WriteUpgrades(upgrades.dump());
    LogCapture log;
    EXPECT_TRUE(DesignerDataReload::Reload(designer.Path()));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(button.level(), 3) << "the player's level stays";
    EXPECT_GT(button.gradualUnlock.GetCostAlphaNFor(3), cost) << "the new costs apply at once";
    const BigNumber reloaded = button.gradualUnlock.GetCostAlphaNFor(3);

    for (const std::string broken : {"{\"buttonValue_upgrade\": ", "[1, 2]"}) {
        WriteUpgrades(broken);
        log.Clear();
        Log::SetMuted(true);
        EXPECT_FALSE(DesignerDataReload::Reload(designer.Path())) << broken;
        Log::SetMuted(false);
        EXPECT_EQ(log.ErrorCount(), 1) << broken;
        EXPECT_TRUE(log.HasError("upgrades.json: ")) << broken;
        EXPECT_TRUE(log.HasError("using the upgrades loaded before")) << broken;
        EXPECT_EQ(button.gradualUnlock.GetCostAlphaNFor(3), reloaded) << broken;
        EXPECT_EQ(button.level(), 3) << broken;
    }
}

}  // namespace
