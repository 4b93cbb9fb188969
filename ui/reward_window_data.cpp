/*
 * Reads the reward windows' settings from JSON over a set of built-in values. Load starts from
 * BuiltIn and replaces the parts it can read, so a missing file or a bad part leaves usable
 * values. The list readers drop bad entries one at a time, log them, and return what is left.
 * Multipliers and zones are also put in order, because the multiplier lookup takes the first row
 * that fits. An empty result means "keep the built-in table" for multipliers and zones, but not
 * for the window list.
 */
#include "ui/reward_window_data.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "platform/log/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Returns the usable rows in ascending order; an empty result tells Load to keep the table it has.
std::vector<RewardVideoMultiplier> ReadMultipliers(const nlohmann::json& list,
                                                   const std::string& context) {
    std::vector<RewardVideoMultiplier> rows;
    if (!list.is_array()) {
        Log::Error("{}: expected a list; using the built-in table", context);
        return rows;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        DataFields fields(list[i], context + "[" + std::to_string(i) + "]");
        // An entry that is no object is skipped, and the rest of the list is still read.
        if (!fields.IsObject()) continue;
        RewardVideoMultiplier row;
        fields.Require("lastSessionToBeUsed", row.lastSessionToBeUsed);
        fields.Require("multiplier", row.multiplier);
        fields.ReportUnknownFields();
        // Written as a negated comparison so that NaN is rejected too, since every comparison with
        // NaN is false.
        if (!(row.multiplier > 0.0f)) {
            fields.Reject("multiplier", "must be above 0", "the row left out");
            continue;
        }
        rows.push_back(row);
    }
    const auto bySession = [](const RewardVideoMultiplier& a, const RewardVideoMultiplier& b) {
        return a.lastSessionToBeUsed < b.lastSessionToBeUsed;
    };
    // Order matters to RankRewardUI::VideoRewardMultiplier: with (10, x2) ahead of (3, x3),
    // session 2 would stop at the first row and get x2 where the sorted table gives x3.
    if (!std::is_sorted(rows.begin(), rows.end(), bySession)) {
        Log::Error("{}: rows not in ascending order of lastSessionToBeUsed; sorted", context);
        // Stable, so of two rows with the same session the one written first in the file stays
        // first and is the one found.
        std::stable_sort(rows.begin(), rows.end(), bySession);
    }
    return rows;
}

// Works like ReadMultipliers, but sorts without logging when the zones come in another order.
std::vector<SliderArea> ReadAreas(const nlohmann::json& list, const std::string& context) {
    std::vector<SliderArea> areas;
    if (!list.is_array()) {
        Log::Error("{}: expected a list; using the built-in zones", context);
        return areas;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        DataFields fields(list[i], context + "[" + std::to_string(i) + "]");
        if (!fields.IsObject()) continue;
        SliderArea area;
        fields.Require("multiplier", area.multiplier);
        fields.Require("chance", area.chance);
        fields.ReportUnknownFields();
        if (!(area.multiplier > 0.0f)) {
            fields.Reject("multiplier", "must be above 0", "the zone left out");
            continue;
        }
        // A distance from the nearer end of a bar of length 1.
        if (!(area.chance >= 0.0f && area.chance <= 0.5f)) {
            // 0.5 is the middle of the bar, the farthest a point can be from its nearer end, so a
            // larger distance could not occur.
            fields.Reject("chance", "must be from 0 to 0.5", "the zone left out");
            continue;
        }
        areas.push_back(area);
    }
    std::stable_sort(areas.begin(), areas.end(), SliderAreaComparer{});
    return areas;
}

// The fallback is returned just for a value that is no list. An empty list, or one whose names are
// all unknown, gives an empty result, and then no window has a timing bar.
std::vector<GuiWindow> ReadWindows(const nlohmann::json& list, const std::string& context,
                                   const std::vector<GuiWindow>& fallback) {
    if (!list.is_array()) {
        Log::Error("{}: expected a list of window names; using the built-in ones", context);
        return fallback;
    }
    std::vector<GuiWindow> windows;
    for (const nlohmann::json& name : list) {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        const auto window =
            name.is_string() ? GUIManager::WindowByName(name.get<std::string>()) : std::nullopt;
        if (!window) {
            Log::Error("{}: {} is not a window; left out", context, name.dump());
            continue;
        }
        windows.push_back(*window);
    }
    return windows;
}

}  // namespace

bool RewardWindowData::HasTimingBar(GuiWindow window) const {
    return std::find(timingBarWindows.begin(), timingBarWindows.end(), window) !=
           timingBarWindows.end();
}

RewardWindowData RewardWindowData::BuiltIn() {
    RewardWindowData data;
    // Sessions up to 3 multiply by 3 and later ones by 2; 2147483647 is the largest int, so the
    // last row covers every later session.
    data.multipliers = {{3, 3.0f}, {2147483647, 2.0f}};
    // Pairs of multiplier and distance from the nearer end: x2 is listed to 0.2, x3 to 0.4 and x5
    // to the middle at 0.5.
    data.timingBarAreas = {{2.0f, 0.2f}, {3.0f, 0.4f}, {5.0f, 0.5f}};
    data.timingBarWindows = {GuiWindow::PiggyReward, GuiWindow::BonusReward};
    return data;
}

// Whatever the file holds, the result has a delay of at least 0 and non-empty multiplier and zone
// tables.
RewardWindowData RewardWindowData::Load(const std::filesystem::path& file) {
    RewardWindowData data = BuiltIn();
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "the built-in values");
    if (!json) return data;
    DataFields fields(*json, kFileName);
    fields.Read("normalClaimShowDelay", data.normalClaimShowDelay);
    // The negated test also catches NaN; the delay then goes back to the built-in 2 seconds.
    if (!(data.normalClaimShowDelay >= 0.0f)) {
        fields.Reject("normalClaimShowDelay", "must not be negative", 2.0f);
        data.normalClaimShowDelay = 2.0f;
    }
    if (const nlohmann::json* list = fields.Find("multipliers")) {
        std::vector<RewardVideoMultiplier> rows =
            ReadMultipliers(*list, fields.Context("multipliers"));
        // The file's rows replace the built-in table whole and are not merged with it, so a file
        // with one good row leaves a table of one row.
        if (!rows.empty()) data.multipliers = std::move(rows);
    }
    if (const nlohmann::json* bar = fields.Find("timingBar")) {
        DataFields barFields(*bar, fields.Context("timingBar"));
        barFields.Read("speed", data.timingBarSpeed);
        barFields.Read("easeIntensity", data.timingBarEaseIntensity);
        if (const nlohmann::json* areas = barFields.Find("areas")) {
            std::vector<SliderArea> read = ReadAreas(*areas, barFields.Context("areas"));
            // As with the multipliers, a list without a usable zone leaves the built-in zones
            // standing.
            if (!read.empty()) data.timingBarAreas = std::move(read);
        }
        if (const nlohmann::json* windows = barFields.Find("windows"))
            data.timingBarWindows =
                ReadWindows(*windows, barFields.Context("windows"), data.timingBarWindows);
        barFields.ReportUnknownFields();
    }
    fields.ReportUnknownFields();
    return data;
}

const RewardWindowData& RewardWindowData::Get() {
    return DesignerFile<RewardWindowData>().Get();
}
