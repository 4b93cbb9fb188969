// One achievement: a fixed goal on a lifetime total or on the level of an upgrade or companion
// ("push the button 1.00K times", "hammer level 20"), one link of its category's chain. It
// follows its source's notice, completes once its progress reaches the target and is claimed
// once for a reward. Progress and the claim mark live in the store under keys built from its
// English title, target and related upgrade or companion: a change of language keeps them. The
// links come from data/achievements.json (AchievementsData).
#pragma once

#include "core/big_number.h"
#include "core/number_notation.h"
#include "platform/events/event.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CompanionData;
class Upgrade;

/// What an achievement follows.
enum class AchievementType : int {
    UpgradeLevel = 0,
    CompanionLevel = 1,
    ButtonTaps = 2,
    PigsBowled = 3,
    PerfectPigsBowled = 4,
    BonusLevelsPlayed = 5,
    PerfectBonusLevelsPlayed = 6,
    TotalMoneyCollected = 7,
    TotalMoneySpent = 8,
    TotalRewardAdsWatched = 9,
    TotalMissionsCompleted = 10,
    TotalSpecialMissionsCompleted = 11,
    TotalCollectiblesCollected = 12,
    TotalCollectiblesCompleted = 13,
    TotalChestsCollected = 14,
    TotalDiamondsCollected = 15,
};
inline constexpr int kAchievementTypeCount = 16;

/// The chain an achievement belongs to; the order is the order of the chains in the window.
enum class AchievementCategory : int {
    ButtonTaps,
    PigsBowledNormal,
    PigsBowledPerfect,
    BonusPlayedNormal,
    BonusPlayedPerfect,
    TotalMoneyCollected,
    TotalMoneySpent,
    TotalRewardAdsWatched,
    TotalMissionsCompleted,
    TotalSpecialMissionsCompleted,
    TotalCollectiblesCollected,
    TotalCollectiblesCompleted,
    TotalChestsCollected,
    TotalDiamondsCollected,
    DiamondLevel,
    HammerLevel,
    DynamiteLevel,
    SpecialChestLevel,
    MoleLevel,
    EarthquakeLevel,
    BomberLevel,
    ButtonPusherLevel,
    CoinCollectorLevel,
};
inline constexpr int kAchievementCategoryCount = 23;

/// The enumerators' names (as written in the data file), and back.
std::string_view ToString(AchievementType type);
std::string_view ToString(AchievementCategory category);
std::optional<AchievementType> AchievementTypeByName(std::string_view name);
std::optional<AchievementCategory> AchievementCategoryByName(std::string_view name);

class Achievement {
public:
    static constexpr const char* CURRENT_VALUE_PREFIX = "ACHIEVEMENT_CURRENT_VALUE_";
    static constexpr const char* CLAIM_STATUS_PREFIX = "ACHIEVEMENT_CLAIM_STATUS_";

    /// The title's phrase: {0} the target, or for a level achievement {0} the upgrade's or
    /// companion's name and {1} the target.
    std::string phrase;
    AchievementType type = AchievementType::ButtonTaps;
    AchievementCategory category = AchievementCategory::ButtonTaps;
    /// For UpgradeLevel / CompanionLevel only, with the stable names that go into the keys
    /// (the upgrade record's name, the companion's type).
    Upgrade* relatedUpgrade = nullptr;
    std::string relatedUpgradeName;
    CompanionData* relatedCompanion = nullptr;
    std::string relatedCompanionName;
    BigNumber current;
    BigNumber target;
    /// Collectibles paid on a claim.
    double rewardMultiplier = 1000.0;
    /// The title once built, and the English one the keys use; "null" until then.
    std::string titleStr = "null";
    std::string titleStrEn = "null";
    /// The notation the title's target was written in: after a change of notation the title is
    /// written again.
    NumberNotation titleNotation = NumberNotation::Suffix;

    Event<Achievement*> OnAchievementProgress;
    Event<Achievement*> OnAchievementCompleted;
    Event<Achievement*> OnAchievementRewardClaimed;

    /// The translated title, built once and cached; the English title.
    const std::string& title() { return GetTitle(); }
    const std::string& GetTitle();
    const std::string& EnglishTitle();
    /// The store keys of the progress and of the claim mark.
    std::string CURRENT_VALUE_KEY() { return Key(CURRENT_VALUE_PREFIX); }
    std::string CLAIM_STATUS_KEY() { return Key(CLAIM_STATUS_PREFIX); }

    bool IsCompleted() const { return current >= target; }
    bool IsClaimed();
    /// Stores the claim mark, then announces it.
    void SetClaimed();
    void Save();
    /// Forgets the cached titles (the language may have changed), then reads the progress.
    void Load();

    /// Progress from the source's notice: the new level or total itself becomes the progress,
    /// unless the achievement is completed or follows something else.
    void OnRelatedUpgradeLevelUp(int newLevel);
    void OnRelatedCompanionLevelUp(int newLevel);
    void OnProgressToTarget(int newCurrent);
    void OnProgressToTarget(const BigNumber& newCurrent);

private:
    std::string BuildTitle(bool english);
    std::string Key(std::string_view prefix);
    void Progress(const BigNumber& value);
};

/// Orders a chain: by category, then by target ascending.
struct AchievementComparer {
    /// -1, 0 or 1.
    static int Compare(const Achievement& a, const Achievement& b);
    bool operator()(const Achievement* a, const Achievement* b) const {
        return Compare(*a, *b) < 0;
    }
};

/// One link as the designers wrote it.
struct AchievementDefinition {
    std::string phrase;
    AchievementType type = AchievementType::ButtonTaps;
    AchievementCategory category = AchievementCategory::ButtonTaps;
    std::string relatedUpgrade;
    std::string relatedCompanion;
    BigNumber target;
    double reward = 1000.0;
};

/// The achievement chains of data/achievements.json, read and checked on load and reload. A bad
/// chain or link is left out with one error line naming the file and the field.
struct AchievementsData {
    static constexpr std::string_view kFileName = "achievements.json";

    /// A collectible's worth in push values while the game has no collection to fill.
    double collectibleValueInPushValues = 10.0;
    std::vector<AchievementDefinition> achievements;

    /// The game's data (read from the data folder on first use).
    static const AchievementsData& Get();
    static AchievementsData Load(const std::filesystem::path& file);
};
