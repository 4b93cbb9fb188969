/*
 * Reads the designer JSON over a MissionSettings that starts with its built-in values. Load passes
 * each number and range through a helper that reads into a copy, tests it, and stores it only when
 * it passes; the phrases go through ReadText. The reading order matters in one place: the limit of
 * randomOffset depends on the buttonValueMultiplier read before it.
 */
#include "goals/mission_settings.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

/// A range [min, max) of whole numbers that holds at least one, from 1 up.
void ReadTargetRange(DataFields& fields, std::string_view field, glm::ivec2& out) {
    // Works on a copy, so a bad pair does not reach `out`. Over the built-in [1, 4), a file's [3,
    // 4] passes and leaves 3 as the one possible target, while [4, 4] holds no number and is
    // rejected.
    glm::ivec2 read = out;
    fields.Read(field, read);
    if (read.x >= 1 && read.y > read.x) {
        out = read;
    } else if (read != out) {
        fields.Reject(field, "must be [min, max) with 1 <= min < max", out);
    }
}

/// A range [min, max] of positive factors.
void ReadFactorRange(DataFields& fields, std::string_view field, glm::vec2& out) {
    // Unlike in a target range, equal ends pass, since the top is included: [20, 20] fixes the
    // factor at 20.
    glm::vec2 read = out;
    fields.Read(field, read);
    if (read.x > 0.0f && read.y >= read.x) {
        out = read;
    } else if (read != out) {
        fields.Reject(field, "must be [min, max] with 0 < min <= max", out);
    }
}

// The test runs on whatever the copy holds after the read, so a value the read leaves unchanged is
// tested too.
template <class T, class Valid>
void ReadChecked(DataFields& fields, std::string_view field, T& out, Valid valid,
                 std::string_view why) {
    T read = out;
    fields.Read(field, read);
    if (valid(read)) {
        out = read;
    } else {
        fields.Reject(field, why, out);
    }
}

}  // namespace

MissionSettings MissionSettings::Load(const std::filesystem::path& file) {
    MissionSettings data;
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "the built-in values");
    if (!json) return data;
    DataFields fields(*json, kFileName);
    ReadChecked(
        fields, "missionCount", data.missionCount, [](int32_t n) { return n >= 1 && n <= 10; },
        "must be 1 … 10");
    if (const nlohmann::json* phrases = fields.Find("phrases")) {
        DataFields p(*phrases, fields.Context("phrases"));
        ReadText(p, "buttonPresses", data.buttonPressPhrase);
        ReadText(p, "upgradeAmount", data.upgradePhrase);
        ReadText(p, "collectAmount", data.collectPhrase);
        ReadText(p, "spendAmount", data.spendPhrase);
        ReadText(p, "chestCount", data.chestPhrase);
        ReadText(p, "diamondCount", data.diamondPhrase);
        ReadText(p, "watchAds", data.adsPhrase);
        ReadText(p, "resetIn", data.resetInXPhrase);
        p.ReportUnknownFields();
    }
    ReadTargetRange(fields, "buttonPressesMinMax", data.buttonPressesMinMax);
    ReadTargetRange(fields, "upgradeMissionMinMax", data.upgradeMissionMinMax);
    ReadTargetRange(fields, "chestMissionMinMax", data.chestMissionMinMax);
    ReadTargetRange(fields, "diamondMissionMinMax", data.diamondMissionMinMax);
    ReadFactorRange(fields, "collectMissionMultiplierMinMax", data.collectMissionMultiplierMinMax);
    ReadFactorRange(fields, "spendMissionMultiplierMinMax", data.spendMissionMultiplierMinMax);
    ReadChecked(
        fields, "buttonValueMultiplier", data.buttonValueMultiplier,
        [](float v) { return v >= 1.0f && v <= 1e6f; }, "must be 1 … 1000000");
    // Must stay after buttonValueMultiplier: the lambda holds `data` by reference and takes its
    // limit from the value stored there. With the built-in 10 the limit is 9, so 5 passes and 9.5
    // is rejected.
    ReadChecked(
        fields, "randomOffset", data.randomOffset,
        [&data](float v) { return v >= 0.0f && v <= data.buttonValueMultiplier - 1.0f; },
        "must be 0 … buttonValueMultiplier - 1");
    if (const nlohmann::json* ad = fields.Find("adMission")) {
        DataFields a(*ad, fields.Context("adMission"));
        ReadChecked(
            a, "adsToWatch", data.adMissionAdsToWatch, [](int32_t n) { return n >= 1; },
            "must be at least 1");
        // Mission rows print a reward multiplier without decimals, so a fraction would not show
        // there. 25 passes; 2.5 differs from its rounded value 3 and is rejected.
        ReadChecked(
            a, "rewardMultiplier", data.adMissionRewardMultiplier,
            [](float v) { return v >= 1.0f && v == std::round(v); },
            "must be a whole number from 1 up");
        a.ReportUnknownFields();
    }
    fields.ReportUnknownFields();
    return data;
}

const MissionSettings& MissionSettings::Get() {
    return DesignerFile<MissionSettings>().Get();
}
