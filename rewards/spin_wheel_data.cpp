/*
 * Reads the wheel's settings from the designers' file and repairs what is out of range, so that
 * the wheel gets usable numbers. Load starts from the built-in defaults and overwrites them field
 * by field, leaving each segment to ReadSegment; a bad value is reported and replaced on its own,
 * without discarding the rest.
 */
#include "rewards/spin_wheel_data.h"

#include "core/data_path.h"
#include "core/data_readers.h"
#include "platform/log/log.h"

#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, SpinRewardKind>, 4> kKinds{{
    {"coin", SpinRewardKind::Coin},
    {"collectible", SpinRewardKind::Collectible},
    {"special_chest", SpinRewardKind::SpecialChest},
    {"diamond", SpinRewardKind::Diamond},
}};

// The segment's number is not read, as it follows from its place in the list. An entry that is no
// object leaves the segment at its defaults.
void ReadSegment(const nlohmann::json& json, const std::string& context, WeightedValue& segment) {
    DataFields fields(json, context);
    if (!fields.IsObject()) return;
    std::string prize;
    ReadText(fields, "prize", prize);
    fields.Require("weight", segment.Weight);
    fields.Require("amount", segment.reward.amountToSpawn);
    fields.ReportUnknownFields();
    if (const std::optional<SpinRewardKind> kind = SpinRewardKindByName(prize)) {
        segment.reward.kind = *kind;
    } else {
        fields.Reject(
            "prize",
            fmt::format("\"{}\" is not coin, collectible, special_chest or diamond", prize),
            "coin");
    }
    // A negative weight would also lower the total in Load: 1 and -1 would add up to 0 and reset
    // all the weights.
    if (segment.Weight < 0) {
        fields.Reject("weight", "must not be below 0", 0);
        segment.Weight = 0;
    }
    if (segment.reward.amountToSpawn < 1) {
        fields.Reject("amount", "must be at least 1", 1);
        segment.reward.amountToSpawn = 1;
    }
}

}  // namespace

std::optional<SpinRewardKind> SpinRewardKindByName(std::string_view name) {
    for (const auto& [kindName, kind] : kKinds) {
        if (kindName == name) return kind;
    }
    return std::nullopt;
}

// Numbers run from 1 to kSegments in list order; PayPrize relies on this when it takes number - 1
// as the index.
SpinWheelData::SpinWheelData() {
    for (int i = 0; i < kSegments; ++i)
        segments[static_cast<size_t>(i)].Value = i + 1;
}

SpinWheelData SpinWheelData::Load(const std::filesystem::path& file) {
    SpinWheelData data;
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "a wheel of gold prizes");
    if (!json) return data;
    const std::string context(kFileName);
    DataFields fields(*json, context);
    fields.Read("keySpawnChance", data.keySpawnChance);
    fields.Read("spinDuration", data.spinDuration);
    fields.Read("amountOfRotations", data.amountOfRotations);
    fields.Read("angleOffset", data.angleOffset);
    const nlohmann::json* segments = fields.Find("segments");
    fields.ReportUnknownFields();
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(data.keySpawnChance >= 0.0f && data.keySpawnChance <= 1.0f)) {
        fields.Reject("keySpawnChance", "must be within 0 … 1", 0.01f);
        data.keySpawnChance = 0.01f;
    }
    if (!(data.spinDuration > 0.0f)) {
        fields.Reject("spinDuration", "must be above 0", 5.0f);
        data.spinDuration = 5.0f;
    }
    if (data.amountOfRotations < 0) {
        fields.Reject("amountOfRotations", "must not be below 0", 4);
        data.amountOfRotations = 4;
    }
    // With a wrong count the default segments stay, but the settings read above are kept.
    if (segments == nullptr || !segments->is_array() ||
        segments->size() != static_cast<size_t>(kSegments)) {
        fields.Reject("segments", "expected a list of 8 segments", "a wheel of gold prizes");
        return data;
    }
    int total = 0;
    for (size_t i = 0; i < segments->size(); ++i) {
        ReadSegment((*segments)[i], fields.Context("segments") + "[" + std::to_string(i) + "]",
                    data.segments[i]);
        total += data.segments[i].Weight;
    }
    // With no weight at all the draw list would be empty and each spin would give number 1, so all
    // segments get equal chances.
    if (total <= 0) {
        fields.Reject("segments", "every weight is 0", "weights of 1");
        for (WeightedValue& segment : data.segments)
            segment.Weight = 1;
    }
    return data;
}

const SpinWheelData& SpinWheelData::Get() {
    return DesignerFile<SpinWheelData>().Get();
}
