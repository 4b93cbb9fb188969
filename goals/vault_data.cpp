/*
 * Tracks the gold gathered by one vault and reads the list of vaults from JSON.
 * AddToCollectedAmount is the path for incoming gold: it updates the amount, announces the fill,
 * saves, and then announces completion. Set name and requiredAmount before calling Load, since the
 * stored keys are built from the one and Completed is worked out from the other.
 */
#include "goals/vault_data.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/ppfs.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace {

/// A required amount above 0, or `fallback` after one error line.
BigNumber Positive(DataFields& fields, std::string_view field, double fallback) {
    double value = fallback;
    fields.Require(field, value);
    // The negated comparison also catches NaN, so what is returned is above 0 and can serve as a
    // divisor in Fraction.
    if (!(value > 0.0)) {
        fields.Reject(field, "must be above 0", fallback);
        value = fallback;
    }
    return BigNumber(value);
}

}  // namespace

void VaultData::AddToCollectedAmount(const BigNumber& value) {
    collectedAmount += value;
    OnProgress.Raise(Fraction());
    // Saved before OnCompleted is raised, so the final amount is already stored when its listeners
    // run.
    Save();
    if (collectedAmount >= requiredAmount) {
        Completed = true;
        OnCompleted.Raise(this);
    }
}

void VaultData::Load() {
    collectedAmount = PPFS::GetAmount(COLLECTED_AMOUNT_KEY());
    // Completed is not stored but worked out again: if the required amount is raised from 1000 to
    // 2000, a vault saved with 1500 loads as not completed. No event is raised here.
    Completed = collectedAmount >= requiredAmount;
    // The key's presence alone means claimed; its value is not read.
    Claimed = Prefs::HasKey(CLAIMED_STATUS_KEY());
}

void VaultData::Save() const {
    PPFS::SetAlphaN(COLLECTED_AMOUNT_KEY(), collectedAmount);
}

void VaultData::Claim() {
    Claimed = true;
    Prefs::SetInt(CLAIMED_STATUS_KEY(), 1);
}

float VaultData::Fraction() const {
    const double fraction = (collectedAmount / requiredAmount).ToDouble();
    // Not clamped, so 1500 of 1000 gives 1.5; an infinite or NaN ratio becomes 0.
    return std::isfinite(fraction) ? static_cast<float>(fraction) : 0.0f;
}

VaultsData VaultsData::Load(const std::filesystem::path& file) {
    VaultsData data;
    const std::optional<nlohmann::json> list = ReadJsonList(file, "vaults", "no vaults");
    if (!list) return data;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string context = fmt::format("{}.vaults[{}]", kFileName, i);
        DataFields fields((*list)[i], context);
        if (!fields.IsObject()) continue;
        Entry entry;
        if (fields.Find("name") == nullptr)
            fields.Reject("name", "missing", "none");
        else
            ReadText(fields, "name", entry.name);
        entry.requiredAmount = Positive(fields, "required", 1000.0);
        entry.reward = Positive(fields, "reward", 1000.0);
        fields.ReportUnknownFields();
        if (entry.name.empty()) {
            Log::Error("{}: a vault needs a name; vault left out", context);
            continue;
        }
        // The first vault of a name is kept, as two with the same name would share their stored
        // keys.
        if (!names.insert(entry.name).second) {
            Log::Error("{}.name: \"{}\" is used twice; vault left out", context, entry.name);
            continue;
        }
        data.vaults.push_back(std::move(entry));
    }
    return data;
}

const VaultsData& VaultsData::Get() {
    return DesignerFile<VaultsData>().Get();
}
