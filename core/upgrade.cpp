/*
 * Keeps an upgrade's level and ready flag in step with the store, and works out what a level costs
 * and whether it can be bought. Load and Save meet on keys built from the English title, so a
 * change of language leaves stored progress reachable. GetUpgradeStatus combines the level cap,
 * the current world and the hooked manager's answer. FromJson builds a record over a fallback and
 * takes a curve only as a whole.
 */
#include "core/upgrade.h"

#include "core/data_fields.h"
#include "core/i_push_upgrades.h"
#include "core/i_worlds.h"
#include "platform/localization/localization.h"
#include "platform/store/prefs.h"

#include <algorithm>

namespace {

// The text "null" marks an empty cache, so a phrase is looked up once and then reused until Load
// puts the marker back.
const std::string& Cached(std::string& cache, const std::string& phrase) {
    if (cache == "null") cache = Localization::Get(phrase);
    return cache;
}

// On entry `out` holds the fallback's text; a missing or non-string field leaves it there, and the
// non-string one is also reported with the kept text in quotes.
void ReadText(DataFields& fields, std::string_view field, std::string& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_string()) {
        out = v->get<std::string>();
    } else {
        fields.Reject(field, "expected a text", '"' + out + '"');
    }
}

// Why a curve cannot serve as an upgrade's curve, or empty when it can.
std::string_view CurveProblem(const GradualUnlock& curve) {
    if (curve.unlockSteps.empty()) return "no unlock steps";
    if (!(curve.cost_startValue > 0)) return "cost_startValue is not above 0";
    if (!(curve.reward_startValue > 0)) return "reward_startValue is not above 0";
    return {};
}

}  // namespace

const std::string& Upgrade::title() {
    return Cached(nameStr, name_phrase);
}

const std::string& Upgrade::titleEn() {
    if (nameStrEn == "null") nameStrEn = Localization::GetIn(Localization::kEnglish, name_phrase);
    return nameStrEn;
}

const std::string& Upgrade::GetDescription() {
    return level() > 0 ? Cached(descUnlockedStr, descriptionUnlocked_phrase)
                       : Cached(descLockedStr, descriptionLocked_phrase);
}

std::string Upgrade::LevelKey() {
    return titleEn() + "_UPGRADE_LEVEL";
}

std::string Upgrade::ReadyKey() {
    return titleEn() + "_UPGRADE_READYTOUPGRADE";
}

void Upgrade::Load() {
    nameStr = "null";
    descLockedStr = "null";
    descUnlockedStr = "null";
    level() = Prefs::GetIntIn(LevelKey(), 0, kStoredLevelLimit, 0);
    // Going through UpdateUpgradeStatus means a stored flag raises the notice only if it differs
    // from the one held now, so loading twice in a row raises it once at most.
    UpdateUpgradeStatus(Prefs::GetFlag(ReadyKey()));
}

void Upgrade::Save() {
    Prefs::SetInt(LevelKey(), level());
    Prefs::SetInt(ReadyKey(), ReadyToUpgrade ? 1 : 0);
}

void Upgrade::UpdateUpgradeStatus(bool newStatus) {
    if (newStatus == ReadyToUpgrade) return;
    // Set before the notice is raised, so that listeners already read the new value.
    ReadyToUpgrade = newStatus;
    if (newStatus) onReadyToUpgrade.Raise();
}

BigNumber Upgrade::GetCostWithButtonValue() const {
    const IPushUpgrades* manager = Hook<IPushUpgrades>::Get();
    if (manager == nullptr) return CurrentCost();
    return CurrentCost() * manager->GetButtonValueRewardForLevel(level());
}

BigNumber Upgrade::GetTotalCostUntilCurrent() const {
    BigNumber total;
    for (int l = 0; l < level(); ++l)
        total += gradualUnlock.GetCostAlphaNFor(l);
    return total;
}

// The widening to 64 bits keeps worldId + 1 from overflowing, and an empty step list ends at
// maxLevel for any worldId from 0 up. Example with 5 steps and unlockedAtWorld 2: worlds 0 and 1
// clamp to step 0, world 2 takes step 1, world 3 takes step 2, and world 4 onward gets maxLevel.
int Upgrade::GetMaxLevelForWorld(int worldId) const {
    const auto& steps = gradualUnlock.unlockSteps;
    if (int64_t{worldId} + 1 >= static_cast<int64_t>(steps.size())) return gradualUnlock.maxLevel;
    // Worlds before the upgrade opens have no step of their own; they share the first one.
    const int step =
        std::clamp(worldId - unlockedAtWorld + 1, 0, static_cast<int>(steps.size()) - 1);
    return steps[step].startLevel;
}

bool Upgrade::ReachedMaxForWorld() const {
    const int world = CurrentWorldId();
    if (world < unlockedAtWorld) return false;
    return level() >= GetMaxLevelForWorld(world);
}

UpgradeStatus Upgrade::GetUpgradeStatus() const {
    // The cap is tested first, so a capped upgrade reads as Max even when it cannot be delivered.
    // With no manager hooked, delivery is assumed.
    if (IsMax()) return UpgradeStatus::Max;
    // An upgrade whose pickup or runner does not exist is shown like one of a later world.
    const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
    const bool delivered = upgrades == nullptr || upgrades->CanDeliver(*this);
    if (CurrentWorldId() < unlockedAtWorld || !delivered) {
        return level() == 0 ? UpgradeStatus::Locked : UpgradeStatus::Unavailable;
    }
    return UpgradeStatus::Available;
}

Upgrade Upgrade::FromJson(const nlohmann::json& json, std::string_view context,
                          const Upgrade& fallback) {
    Upgrade upgrade = fallback;
    DataFields fields(json, context);
    ReadText(fields, "name", upgrade.name);
    ReadText(fields, "name_phrase", upgrade.name_phrase);
    ReadText(fields, "descriptionLocked_phrase", upgrade.descriptionLocked_phrase);
    ReadText(fields, "descriptionUnlocked_phrase", upgrade.descriptionUnlocked_phrase);
    fields.Read("unlockedAtWorld", upgrade.unlockedAtWorld);
    // By now the read value has replaced the copied one, so a negative number has to be put back
    // from the fallback explicitly.
    if (upgrade.unlockedAtWorld < 0) {
        fields.Reject("unlockedAtWorld", "must not be negative", fallback.unlockedAtWorld);
        upgrade.unlockedAtWorld = fallback.unlockedAtWorld;
    }
    ReadText(fields, "icon", upgrade.icon);
    ReadText(fields, "upgradeClip", upgrade.upgradeClip);
    if (const nlohmann::json* curve = fields.Find("gradualUnlock")) {
        // Parsed into a separate object, so that a refused curve leaves the fallback's steps and
        // start values unmixed.
        GradualUnlock read = GradualUnlock::FromJson(*curve, fields.Context("gradualUnlock"));
        if (const std::string_view problem = CurveProblem(read); !problem.empty()) {
            fields.Reject("gradualUnlock", problem, "the built-in curve");
        } else {
            upgrade.gradualUnlock = std::move(read);
        }
    }
    fields.ReportUnknownFields();
    return upgrade;
}

int UpgradeComparer::Compare(const Upgrade& a, const Upgrade& b) {
    if (a.unlockedAtWorld != b.unlockedAtWorld)
        return a.unlockedAtWorld < b.unlockedAtWorld ? -1 : 1;
    // Any nonzero result settles the order here: in the same world, start costs of 10 and 50 never
    // reach the reward. A result of 0 needs all three values equal, and a sort then treats the
    // pair as equivalent.
    if (const int c =
            BigNumber::Compare(a.gradualUnlock.cost_startValue, b.gradualUnlock.cost_startValue)) {
        return c;
    }
    return BigNumber::Compare(a.gradualUnlock.reward_startValue, b.gradualUnlock.reward_startValue);
}
