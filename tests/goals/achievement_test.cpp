// One achievement and the achievement data: the progress step and its store keys, the chain
// order, the game's data file (every chain, in order, readable) and broken data left out with
// an error line naming the file and the field.
#include "goals/achievement.h"

#include <gtest/gtest.h>

#include "core/data_path.h"
#include "core/number_notation.h"
#include "core/ppfs.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using AchievementTest = WorldFixture;

// Builds the achievement straight from its fields, without the data file and without reading the
// store. Two calls with the same target give separate objects that share one pair of store keys,
// which is how the tests below imitate a restart: write through one object, then call Load on a
// second.
std::unique_ptr<Achievement> Money(double target) {
    auto achi = std::make_unique<Achievement>();
    achi->phrase = "achievement_money_collected";
    achi->type = AchievementType::TotalMoneyCollected;
    achi->category = AchievementCategory::TotalMoneyCollected;
    achi->target = BigNumber(target);
    return achi;
}

TEST_F(AchievementTest, ATotalPastTheTargetCompletesOnceAndProgressStopsThere) {
    const auto owned = Money(1000);
    Achievement& achi = *owned;
    int progressed = 0;
    int completed = 0;
    // The counters live on the test's stack and are captured by reference, so nothing may raise
    // these events after the test body ends.
    achi.OnAchievementProgress.Subscribe(this, [&](Achievement*) { ++progressed; });
    achi.OnAchievementCompleted.Subscribe(this, [&](Achievement*) { ++completed; });
    achi.OnProgressToTarget(BigNumber(400));
    // Another kind of notice leaves a money achievement alone.
    achi.OnRelatedUpgradeLevelUp(5000);
    EXPECT_EQ(achi.current, BigNumber(400));
    // The argument is a coefficient with a count of thousands, so this is 2.5 × 1000 = 2500. It is
    // the new total and not an amount to add: `current` goes from 400 to 2500, not to 2900, and it
    // is not cut down to the target of 1000.
    achi.OnProgressToTarget(BigNumber(2.5, 1));
    // 9000 arrives after completion and must change nothing. That is why two progress notices (400
    // and 2500) and one completion are expected, with `current` still at 2500.
    achi.OnProgressToTarget(BigNumber(9, 1));
    EXPECT_EQ(progressed, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(achi.current, BigNumber(2500));
    EXPECT_TRUE(achi.IsCompleted());

    // Stored under the title, the target's display text and the empty related names.
    EXPECT_EQ(achi.CURRENT_VALUE_KEY(), "ACHIEVEMENT_CURRENT_VALUE_Collect 1K gold_1K__");
    // No save call comes before this, so the progress step itself must have written the value.
    EXPECT_EQ(PPFS::GetAlphaN(achi.CURRENT_VALUE_KEY()), BigNumber(2500));
    EXPECT_FALSE(achi.IsClaimed());
    achi.SetClaimed();
    EXPECT_EQ(Prefs::GetInt("ACHIEVEMENT_CLAIM_STATUS_Collect 1K gold_1K__"), 1);

    // A fresh object with the same phrase and target builds the same keys, so Load finds the 2500
    // and the claim left by the first one.
    const auto again = Money(1000);
    again->Load();
    EXPECT_EQ(again->current, BigNumber(2500));
    EXPECT_TRUE(again->IsClaimed());
}

TEST_F(AchievementTest, AChangeOfLanguageRenamesItButKeepsProgressAndClaim) {
    const auto achi = Money(1000);
    achi->Load();
    achi->OnProgressToTarget(BigNumber(600));
    EXPECT_EQ(achi->title(), "Collect 1K gold");
    // The language is shared by the whole process. It is set back to English before the checks, so
    // that neither `back` below nor a later test runs in German.
    Localization::SetLanguage("de");
    // Loading again in German must not move the keys to the German title. If it did, the 1200 and
    // the claim would be stored apart, and `back` would find only the 600 saved in English.
    achi->Load();
    const std::string german = achi->title();
    achi->OnProgressToTarget(BigNumber(1200));
    achi->SetClaimed();
    Localization::SetLanguage(std::string(Localization::kEnglish));
    EXPECT_EQ(german, "Sammle 1K Gold");

    // The keys follow the English title, whatever language the player reads.
    const auto back = Money(1000);
    back->Load();
    EXPECT_EQ(back->current, BigNumber(1200));
    EXPECT_TRUE(back->IsClaimed());
}

TEST_F(AchievementTest, TheTitleFollowsAChangeOfNotationAndTheKeysKeepTheSuffixes) {
    const auto achi = Money(1000);
    achi->Load();
    EXPECT_EQ(achi->title(), "Collect 1K gold");
    // Taken while the suffix notation is shown, as the reference for the key built under the
    // scientific one. A key that followed the display would lose the player's progress on each
    // change of notation.
    const std::string key = achi->CURRENT_VALUE_KEY();
    NumberNotations::SetDisplay(NumberNotation::Scientific);
    const std::string scientific = achi->title();
    const std::string scientificKey = achi->CURRENT_VALUE_KEY();
    // The notation is global too, so the results are kept in locals and the setting is restored
    // before anything is checked.
    NumberNotations::SetDisplay(NumberNotation::Suffix);
    EXPECT_EQ(scientific, "Collect 1.00e3 gold");
    EXPECT_EQ(scientificKey, key);
    EXPECT_EQ(achi->title(), "Collect 1K gold");
}

TEST_F(AchievementTest, ChainsOrderByCategoryThenTarget) {
    const auto taps = Money(1e9);
    // The taps link has by far the largest target (1e9 against 10 and 1e6) and still has to sort
    // first, which shows that the category is compared before the target.
    taps->category = AchievementCategory::ButtonTaps;
    const auto small = Money(10);
    const auto big = Money(1e6);
    EXPECT_LT(AchievementComparer::Compare(*taps, *small), 0);
    EXPECT_LT(AchievementComparer::Compare(*small, *big), 0);
    EXPECT_GT(AchievementComparer::Compare(*big, *small), 0);
    EXPECT_EQ(AchievementComparer::Compare(*small, *Money(10)), 0);
}

TEST_F(AchievementTest, TheGamesDataHasEveryChainInTargetOrder) {
    LogCapture log;
    const AchievementsData data = AchievementsData::Load(GameDataFolder() / "achievements.json");
    EXPECT_EQ(log.ErrorCount(), 0);
    std::set<AchievementCategory> categories;
    std::set<AchievementType> types;
    // Points into `data.achievements`, which is const and outlives the loop, so the pointer stays
    // valid. It is null only for the first link.
    const AchievementDefinition* previous = nullptr;
    for (const AchievementDefinition& link : data.achievements) {
        categories.insert(link.category);
        types.insert(link.type);
        // Targets are compared only between neighbours of one category, because each new category
        // starts again from a low target. The strict comparison also rules out two equal targets
        // in a row.
        if (previous != nullptr && previous->category == link.category) {
            EXPECT_LT(previous->target, link.target) << ToString(link.category);
        }
        previous = &link;
    }
    // A set counts each value once, so reaching the enum's count means that every category has at
    // least one link; the next line asks the same of the types.
    EXPECT_EQ(categories.size(), static_cast<size_t>(kAchievementCategoryCount));
    EXPECT_EQ(types.size(), static_cast<size_t>(kAchievementTypeCount));
    // Enough links for days of play.
    EXPECT_GT(data.achievements.size(), 150u);
}

TEST_F(AchievementTest, BrokenChainsAndLinksAreLeftOutWithTheirFileAndField) {
    struct Case {
        const char* chain;
        /// What the error line names (after "achievements.json.chains[0]").
        const char* named;
        // Links left after loading. A fault in the chain's own fields drops the whole chain (0),
        // while a fault in one step drops that step and keeps the other (1).
        size_t kept;
    };
    // Each case is written as the only chain of its file, so the index in the expected message is
    // 0 throughout. In the last case both steps are valid alone; the second is dropped because it
    // repeats the target 10, and the first stays.
    const Case cases[] = {
        {R"({"category": "Taps", "type": "ButtonTaps", "phrase": "p", "steps": [{"target": 1,
            "reward": 1}]})",
         ".category: \"Taps\" is not one of the names", 0},
        {R"({"category": "ButtonTaps", "type": 2, "phrase": "p", "steps": [{"target": 1,
            "reward": 1}]})",
         ".type: expected a non-empty text", 0},
        {R"({"category": "HammerLevel", "type": "UpgradeLevel", "phrase": "p", "steps": [
            {"target": 1, "reward": 1}]})",
         ": UpgradeLevel achievements need relatedUpgrade", 0},
        {R"({"category": "ButtonTaps", "type": "ButtonTaps", "phrase": "p", "steps": []})",
         ".steps: expected a non-empty list", 0},
        {R"({"category": "ButtonTaps", "type": "ButtonTaps", "phrase": "p", "steps": [
            {"target": 0, "reward": 1}, {"target": 10, "reward": 2}]})",
         ".steps[0].target: must be above 0", 1},
        {R"({"category": "ButtonTaps", "type": "ButtonTaps", "phrase": "p", "steps": [
            {"target": 5, "reward": 1.5}, {"target": 10, "reward": 2}]})",
         ".steps[0].reward: must be a whole number", 1},
        {R"({"category": "ButtonTaps", "type": "ButtonTaps", "phrase": "p", "steps": [
            {"target": 10, "reward": 1}, {"target": 10, "reward": 2}]})",
         ": a second ButtonTaps link with the target 10", 1},
    };
    TempDir folder;
    // Muting keeps the expected errors out of the test output; LogCapture still receives them, as
    // the checks below rely on it.
    Log::SetMuted(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const auto file = folder.Path() / "achievements.json";
        // The stream is a temporary that is destroyed at the semicolon, so the text is flushed and
        // the file closed before Load opens it. A named stream would still hold the text in its
        // buffer.
        std::ofstream(file) << R"({"chains": [)" << c.chain << "]}";
        // One capture per case, so that an error from an earlier case cannot satisfy this one.
        LogCapture log;
        const AchievementsData data = AchievementsData::Load(file);
        EXPECT_EQ(data.achievements.size(), c.kept);
        EXPECT_TRUE(log.HasError(std::string("achievements.json.chains[0]") + c.named))
            << (log.Lines().empty() ? "no line" : log.Lines().front().text);
    }
    // A file that is no JSON at all: one line, no achievements.
    const auto file = folder.Path() / "achievements.json";
    std::ofstream(file) << "{ not json";
    LogCapture log;
    EXPECT_TRUE(AchievementsData::Load(file).achievements.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("achievements.json"));
    // Muting is global and would otherwise carry over into the tests that run after this one.
    Log::SetMuted(false);
}

}  // namespace
