/*
 * Reads the achievement chains from the designers' JSON into checked definitions, and runs the
 * life of a single achievement from its first progress to its claim. Loading works chain by chain:
 * the fields shared by a chain form a base record, and each step copies it with its own target and
 * reward. At run time a source's notice enters through one of the handlers and ends in Progress,
 * which stores the value and raises the events. The store keys are built from the English title,
 * so that title must come out the same in every session, or saved progress and claims are no
 * longer found.
 */
#include "goals/achievement.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/number_notation.h"
#include "core/ppfs.h"
#include "core/upgrade.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "progression/companion_data.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace {

// Entry i must name the enumerator with value i, because ByName turns a position straight into an
// enumerator and ToString does the reverse. A type added to the enum needs its name at the same
// place here and a larger count.
constexpr std::array<std::string_view, kAchievementTypeCount> kTypeNames{
    "UpgradeLevel",
    "CompanionLevel",
    "ButtonTaps",
    "PigsBowled",
    "PerfectPigsBowled",
    "BonusLevelsPlayed",
    "PerfectBonusLevelsPlayed",
    "TotalMoneyCollected",
    "TotalMoneySpent",
    "TotalRewardAdsWatched",
    "TotalMissionsCompleted",
    "TotalSpecialMissionsCompleted",
    "TotalCollectiblesCollected",
    "TotalCollectiblesCompleted",
    "TotalChestsCollected",
    "TotalDiamondsCollected",
};

// Same rule as the type names: the position is the enumerator's value, so "HammerLevel" at
// position 15 stands for the category with value 15. Moving an entry would silently give the
// chains in the data file another category.
constexpr std::array<std::string_view, kAchievementCategoryCount> kCategoryNames{
    "ButtonTaps",
    "PigsBowledNormal",
    "PigsBowledPerfect",
    "BonusPlayedNormal",
    "BonusPlayedPerfect",
    "TotalMoneyCollected",
    "TotalMoneySpent",
    "TotalRewardAdsWatched",
    "TotalMissionsCompleted",
    "TotalSpecialMissionsCompleted",
    "TotalCollectiblesCollected",
    "TotalCollectiblesCompleted",
    "TotalChestsCollected",
    "TotalDiamondsCollected",
    "DiamondLevel",
    "HammerLevel",
    "DynamiteLevel",
    "SpecialChestLevel",
    "MoleLevel",
    "EarthquakeLevel",
    "BomberLevel",
    "ButtonPusherLevel",
    "CoinCollectorLevel",
};

template <class E, size_t N>
std::optional<E> ByName(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact and case-sensitive. "PigsBowled" is found at position 3 of the type names
    // and becomes the type with value 3.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<E>(found - names.begin());
}

}  // namespace

std::string_view ToString(AchievementType type) {
    // A negative value turns into a very large size_t here, so the single upper bound check below
    // catches both ends of the range and yields "?".
    const auto i = static_cast<size_t>(type);
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view("?");
}

std::string_view ToString(AchievementCategory category) {
    const auto i = static_cast<size_t>(category);
    return i < kCategoryNames.size() ? kCategoryNames[i] : std::string_view("?");
}

std::optional<AchievementType> AchievementTypeByName(std::string_view name) {
    return ByName<AchievementType>(kTypeNames, name);
}

std::optional<AchievementCategory> AchievementCategoryByName(std::string_view name) {
    return ByName<AchievementCategory>(kCategoryNames, name);
}

//-------------------------------------------------------------------------------------------------
// Achievement
//-------------------------------------------------------------------------------------------------

const std::string& Achievement::GetTitle() {
    // The goal inside the title is written in the player's notation, so a cached title is only
    // good while that notation is unchanged. A change of language is not noticed here; Load drops
    // the cache for that.
    if (titleStr == "null" || titleNotation != NumberNotations::Display()) {
        titleNotation = NumberNotations::Display();
        titleStr = BuildTitle(false);
    }
    return titleStr;
}

const std::string& Achievement::EnglishTitle() {
    // No notation check is needed, since BuildTitle always writes the English goal with suffixes.
    if (titleStrEn == "null") titleStrEn = BuildTitle(true);
    return titleStrEn;
}

std::string Achievement::BuildTitle(bool english) {
    const std::string format =
        english ? Localization::GetIn(Localization::kEnglish, phrase) : Localization::Get(phrase);
    // The English title names the stored keys: it keeps the suffixes whatever the player reads.
    const std::string goal = english ? NumberNotations::Text(target, NumberNotation::Suffix, "F0")
                                     : target.ToString("F0");
    if (type == AchievementType::UpgradeLevel) {
        std::string name;
        // An achievement whose related record is not resolved yet gets an empty name in its title.
        // That title would be cached and would go into the keys too.
        if (relatedUpgrade != nullptr)
            name = english ? relatedUpgrade->titleEn() : relatedUpgrade->title();
        return FormatPhrase(format, name, goal);
    }
    if (type == AchievementType::CompanionLevel) {
        std::string name;
        if (relatedCompanion != nullptr)
            name = english ? relatedCompanion->titleEn() : relatedCompanion->title();
        return FormatPhrase(format, name, goal);
    }
    return FormatPhrase(format, goal);
}

std::string Achievement::Key(std::string_view prefix) {
    // The related upgrade or companion must be set before the first key is built, because its
    // English name is part of the title. For a total achievement both related names are empty, so
    // the key ends in the target and two underscores. Editing an English phrase or a target moves
    // the achievement to new keys.
    return fmt::format("{}{}_{}_{}_{}", prefix, EnglishTitle(),
                       NumberNotations::Text(target, NumberNotation::Suffix), relatedUpgradeName,
                       relatedCompanionName);
}

bool Achievement::IsClaimed() {
    // Only the presence of the key counts, not its value.
    return Prefs::HasKey(CLAIM_STATUS_KEY());
}

void Achievement::SetClaimed() {
    // The mark is stored before the event goes out, so a listener that counts the open claims
    // already finds this one claimed.
    Prefs::SetInt(CLAIM_STATUS_KEY(), 1);
    OnAchievementRewardClaimed.Raise(this);
}

void Achievement::Save() {
    PPFS::SetAlphaN(CURRENT_VALUE_KEY(), current);
}

void Achievement::Load() {
    titleStr = "null";
    // Dropping the English title as well makes the key on the next line use the related record as
    // it is now.
    titleStrEn = "null";
    current = PPFS::GetAmount(CURRENT_VALUE_KEY());
}

void Achievement::OnRelatedUpgradeLevelUp(int newLevel) {
    if (type == AchievementType::UpgradeLevel) Progress(BigNumber(static_cast<double>(newLevel)));
}

void Achievement::OnRelatedCompanionLevelUp(int newLevel) {
    if (type == AchievementType::CompanionLevel) Progress(BigNumber(static_cast<double>(newLevel)));
}

void Achievement::OnProgressToTarget(int newCurrent) {
    OnProgressToTarget(BigNumber(static_cast<double>(newCurrent)));
}

void Achievement::OnProgressToTarget(const BigNumber& newCurrent) {
    // Level achievements refuse totals here, as a total would overwrite the level they follow.
    if (type != AchievementType::UpgradeLevel && type != AchievementType::CompanionLevel)
        Progress(newCurrent);
}

void Achievement::Progress(const BigNumber& value) {
    // Progress freezes once the target is reached. With a target of 20, level 19 raises the
    // progress event, level 20 raises progress and then completion, and level 21 returns here.
    // This also keeps a goal that was loaded as completed from being announced again.
    if (IsCompleted()) return;
    // The value replaces the progress and is not added to it, so sources must pass the full level
    // or total.
    current = value;
    OnAchievementProgress.Raise(this);
    Save();
    if (IsCompleted()) OnAchievementCompleted.Raise(this);
}

int AchievementComparer::Compare(const Achievement& a, const Achievement& b) {
    // Categories compare by enumerator value, which makes the enum's order the order of the
    // chains.
    if (a.category != b.category) return a.category < b.category ? -1 : 1;
    return BigNumber::Compare(a.target, b.target);
}

//-------------------------------------------------------------------------------------------------
// AchievementsData
//-------------------------------------------------------------------------------------------------

namespace {

/// Which related record a type needs: "relatedUpgrade", "relatedCompanion" or none.
std::string_view RelatedField(AchievementType type) {
    switch (type) {
        case AchievementType::UpgradeLevel:
            return "relatedUpgrade";
        case AchievementType::CompanionLevel:
            return "relatedCompanion";
        default:
            return {};
    }
}

/// A text field that must be there (empty after one error line when it is not).
std::string RequireText(DataFields& fields, std::string_view field) {
    std::string text;
    if (fields.Find(field) == nullptr) {
        fields.Reject(field, "missing", "none");
    } else {
        ReadText(fields, field, text);
    }
    return text;
}

/// An enumerator named by a required text field, or nothing after one error line.
template <class E>
std::optional<E> ReadName(DataFields& fields, std::string_view field,
                          std::optional<E> (*byName)(std::string_view)) {
    const std::string name = RequireText(fields, field);
    // A missing field was already reported by RequireText, so no second error is logged for it.
    if (name.empty()) return std::nullopt;
    const std::optional<E> value = byName(name);
    if (!value) fields.Reject(field, fmt::format("\"{}\" is not one of the names", name), "none");
    return value;
}

/// The links of one chain, or none after an error line.
std::vector<AchievementDefinition> ReadChain(const nlohmann::json& json,
                                             const std::string& context) {
    std::vector<AchievementDefinition> links;
    DataFields fields(json, context);
    if (!fields.IsObject()) return links;
    // The base collects what all links of the chain share. Every field is read before the chain is
    // judged, so one load can report several mistakes at once.
    AchievementDefinition base;
    const auto category = ReadName(fields, "category", &AchievementCategoryByName);
    const auto type = ReadName(fields, "type", &AchievementTypeByName);
    base.phrase = RequireText(fields, "phrase");
    ReadText(fields, "relatedUpgrade", base.relatedUpgrade);
    ReadText(fields, "relatedCompanion", base.relatedCompanion);
    const nlohmann::json* steps = fields.Find("steps");
    // An empty list gets its error line here but passes the check below; the loop over the steps
    // then simply makes no links.
    if (steps == nullptr || !steps->is_array() || steps->empty())
        fields.Reject("steps", "expected a non-empty list of {target, reward}", "none");
    fields.ReportUnknownFields();
    if (!category || !type || base.phrase.empty() || steps == nullptr || !steps->is_array()) {
        Log::Error("{}: chain left out", context);
        return links;
    }
    base.category = *category;
    base.type = *type;
    const std::string_view needed = RelatedField(base.type);
    const std::string& upgrade = base.relatedUpgrade;
    const std::string& companion = base.relatedCompanion;
    // Each related field must be filled exactly when the type needs it. An UpgradeLevel chain with
    // only relatedUpgrade passes, while a ButtonTaps chain that names an upgrade is left out, as
    // is an UpgradeLevel chain that also names a companion.
    if ((needed == "relatedUpgrade") != !upgrade.empty() ||
        (needed == "relatedCompanion") != !companion.empty()) {
        Log::Error("{}: {} achievements need {}; chain left out", context, ToString(base.type),
                   needed.empty() ? "neither relatedUpgrade nor relatedCompanion" : needed);
        return links;
    }

    for (size_t i = 0; i < steps->size(); ++i) {
        DataFields step((*steps)[i], fields.Context("steps") + "[" + std::to_string(i) + "]");
        if (!step.IsObject()) continue;
        // The starting 0 is a value the check below refuses, so a target that stays unread cannot
        // slip through as a goal that is already reached.
        double target = 0.0;
        double reward = base.reward;
        step.Require("target", target);
        step.Require("reward", reward);
        step.ReportUnknownFields();
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused too. Only this link is dropped; the other steps of the chain are still read.
        if (!(target > 0.0) || !std::isfinite(target)) {
            step.Reject("target", "must be above 0", "the link left out");
            continue;
        }
        // Rewards are paid out in whole collectibles: 1 and 250 pass, 0 and 2.5 do not.
        if (!(reward >= 1.0) || reward != std::floor(reward)) {
            step.Reject("reward", "must be a whole number of at least 1", "the link left out");
            continue;
        }
        AchievementDefinition link = base;
        link.target = BigNumber(target);
        link.reward = reward;
        links.push_back(std::move(link));
    }
    return links;
}

}  // namespace

AchievementsData AchievementsData::Load(const std::filesystem::path& file) {
    AchievementsData data;
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "no achievements");
    // Without a readable file the result is an empty list with the default collectible value, so
    // callers need no special case.
    if (!json) return data;
    DataFields fields(*json, kFileName);
    fields.Read("collectibleValueInPushValues", data.collectibleValueInPushValues);
    if (!(data.collectibleValueInPushValues > 0.0)) {
        fields.Reject("collectibleValueInPushValues", "must be above 0", 10.0);
        data.collectibleValueInPushValues = 10.0;
    }
    const nlohmann::json* chains = fields.Find("chains");
    fields.ReportUnknownFields();
    if (chains == nullptr || !chains->is_array()) {
        fields.Reject("chains", "expected a list of chains", "no achievements");
        return data;
    }
    // Two links of one chain with the same target would share their store keys.
    std::set<std::pair<AchievementCategory, double>> seen;
    for (size_t i = 0; i < chains->size(); ++i) {
        const std::string context = fields.Context("chains") + "[" + std::to_string(i) + "]";
        for (AchievementDefinition& link : ReadChain((*chains)[i], context)) {
            // The key uses the category and not the position of the chain, so two chains in the
            // file that share a category are checked against each other as well.
            const auto key = std::make_pair(link.category, link.target.ToDouble());
            // The first link wins: of two HammerLevel links with the target 20, the later one is
            // reported and skipped.
            if (!seen.insert(key).second) {
                Log::Error("{}: a second {} link with the target {}; left out", context,
                           ToString(link.category), link.target.ToString());
                continue;
            }
            // Moving is fine here, as the list returned by ReadChain lives until the inner loop
            // ends and the set keeps its own copies of category and target.
            data.achievements.push_back(std::move(link));
        }
    }
    return data;
}

const AchievementsData& AchievementsData::Get() {
    return DesignerFile<AchievementsData>().Get();
}
