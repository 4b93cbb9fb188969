// One upgrade the player levels up: its names and descriptions, the world in which it opens, and
// its cost and reward curves (GradualUnlock), whose unlock steps also cap its level in each
// world. The eight records are designer data (data/upgrades.json); the upgrade manager owns the
// live copies of a scene, and their levels live in the store under the English name.
#pragma once

#include "core/big_number.h"
#include "core/gradual_unlock.h"
#include "platform/events/event.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class UpgradeStatus : int32_t { Available = 0, Locked = 1, Max = 2, Unavailable = 3 };

/// A listener list that a copy of its owner starts without: copying an upgrade record makes a
/// fresh upgrade, not a second sender for the first one's listeners.
class UpgradeNotice : public Event<> {
public:
    UpgradeNotice() = default;
    UpgradeNotice(const UpgradeNotice&) : Event<>() {}
    UpgradeNotice& operator=(const UpgradeNotice&) { return *this; }

    /// Expires when this notice (with the upgrade holding it) is destroyed: a listener that may
    /// outlive the upgrade checks it before unsubscribing.
    std::weak_ptr<const void> Alive() const { return alive; }

private:
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
};

class Upgrade {
public:
    /// The highest level read back from the store; beyond it the stored level is damage.
    static constexpr int32_t kStoredLevelLimit = 1'000'000;
    /// Raised when ReadyToUpgrade turns true.
    UpgradeNotice onReadyToUpgrade;
    /// A level can be taken now (the button value upgrade only: enough presses counted).
    bool ReadyToUpgrade = false;

    /// The record's own name; analytics trackers are named after it.
    std::string name;
    std::string name_phrase;
    std::string descriptionLocked_phrase;
    std::string descriptionUnlocked_phrase;
    /// Caches of the translated texts; "null" until looked up.
    std::string nameStr = "null";
    std::string nameStrEn = "null";
    std::string descLockedStr = "null";
    std::string descUnlockedStr = "null";
    /// Index of the first world in which the upgrade can be bought.
    int32_t unlockedAtWorld = 0;
    /// Sprite shown in the upgrade panel.
    std::string icon;
    /// Sound clip played on use (earthquake) and on a button level-up.
    std::string upgradeClip;
    GradualUnlock gradualUnlock;

    /// The name in the current language.
    const std::string& title();
    /// The English name: the storage keys are built from it.
    const std::string& titleEn();
    /// The unlocked description once the level is above 0, else the locked one.
    const std::string& GetDescription();

    int32_t& level() { return gradualUnlock.level; }
    int32_t level() const { return gradualUnlock.level; }

    /// Reads the level and the ready flag from the store (clearing the text caches but the
    /// English name); raises onReadyToUpgrade when the flag turns true.
    void Load();
    /// Stores the level and the ready flag.
    void Save();
    /// Sets ReadyToUpgrade (not stored until Save); raises onReadyToUpgrade when it turns true.
    void UpdateUpgradeStatus(bool newStatus);

    BigNumber CurrentReward() const { return gradualUnlock.GetRewardAlphaNFor(level()); }
    /// The cost curve at the current level: presses for the button value upgrade, a price
    /// factor for the gold-bought ones.
    BigNumber CurrentCost() const { return gradualUnlock.GetCostAlphaNFor(level()); }
    /// The gold price of the next level: CurrentCost() × the button value reward at this
    /// upgrade's level number.
    BigNumber GetCostWithButtonValue() const;
    /// The cost curve summed over levels 0 … level − 1.
    BigNumber GetTotalCostUntilCurrent() const;

    /// The level cap in `worldId`: where the next world's unlock step starts, or maxLevel for
    /// the last worlds.
    int GetMaxLevelForWorld(int worldId) const;
    /// At the current world's cap (never while the current world is below unlockedAtWorld).
    bool ReachedMaxForWorld() const;
    bool IsMax() const { return gradualUnlock.IsMax() || ReachedMaxForWorld(); }
    /// Max at the cap; Locked (level 0) or Unavailable (above 0) while the current world is
    /// below unlockedAtWorld or what it buys does not exist (UpgradeManager::CanDeliver); else
    /// Available.
    UpgradeStatus GetUpgradeStatus() const;

    /// Reads an upgrade record over `fallback`: fields present replace the fallback's, bad ones
    /// get one error line naming `context` and the field and keep the fallback's value. A curve
    /// that cannot work (no steps, a start value not above 0) keeps the fallback's curve.
    static Upgrade FromJson(const nlohmann::json& json, std::string_view context,
                            const Upgrade& fallback);

private:
    std::string LevelKey();
    std::string ReadyKey();
};

/// Orders the upgrade panel: by unlockedAtWorld, then cost start value, then reward start value.
struct UpgradeComparer {
    /// -1, 0 or 1.
    static int Compare(const Upgrade& a, const Upgrade& b);
    bool operator()(const Upgrade* a, const Upgrade* b) const { return Compare(*a, *b) < 0; }
};
