/*
 * Records a run's economy as a CSV row per interval and draws it as an SVG chart when the world
 * quits. Attach creates the service in the world and hooks up Frame, Finish and the reward signal.
 * Frame follows the events hub and calls Sample for every row that has come due, while the event
 * handlers add up loot and rewards in between. Sample stores the row in memory for Chart and
 * writes it to the CSV at once. The first row also writes the header, and from then on the columns
 * are fixed.
 */
#include "scenes/timeline.h"

#include "core/game_events_manager.h"
#include "core/i_worlds.h"
#include "core/player_currency.h"
#include "core/upgrade.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "progression/companion_data.h"
#include "progression/companion_manager.h"
#include "progression/i_passive_income.h"
#include "progression/upgrade_manager.h"
#include "scenes/game_scenes.h"
#include "ui/rank_reward_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

// Index: [Numbers] [Recording] [Chart]

namespace {

/// Game time within this of a row's time counts as reaching it (frames are 1/60 s apart).
constexpr double kTimeSlack = 1e-6;

/// log10 of a positive amount, whatever its size; 0 for amounts below 1.
double Log10(const BigNumber& amount) {
    // Written as a negated test so that NaN lands here along with zero and negative amounts.
    if (!(amount.coefficient > 0.0)) return 0.0;
    // An amount is its coefficient times 1000 to the magnitude, so each magnitude adds 3: 2.5 with
    // magnitude 2 gives 0.398 + 6 = 6.398.
    return std::max(0.0, std::log10(amount.coefficient) + 3.0 * amount.magnitude);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Numbers
//-------------------------------------------------------------------------------------------------

std::string Timeline::Plain(const BigNumber& amount) {
    if (amount.coefficient == 0.0 || std::isnan(amount.coefficient)) return "0";
    // Within a double's range the plain value; beyond it a mantissa and a power of ten.
    if (amount.magnitude <= 100)
        return fmt::format("{:.6g}", amount.coefficient * std::pow(1000.0, amount.magnitude));
    // Works on logarithms because the amount itself may not fit a double. With coefficient 25 and
    // magnitude 101 the exponent is 1.398 + 303 = 304.398, which splits into 304 and 10^0.398 =
    // 2.5, written as 2.50000e304.
    const double exponent = std::log10(std::fabs(amount.coefficient)) + 3.0 * amount.magnitude;
    const double whole = std::floor(exponent);
    // The logarithm was taken of the absolute value, so the sign is put back here.
    const double mantissa = std::copysign(std::pow(10.0, exponent - whole), amount.coefficient);
    return fmt::format("{:.5f}e{}", mantissa, static_cast<long long>(whole));
}

bool Timeline::CanWrite(const std::filesystem::path& path, std::string& why) {
    // The probe truncates: a successful check creates the file or empties the one that was there.
    std::ofstream probe(path, std::ios::trunc);
    if (probe) return true;
    why = fmt::format("cannot write {} ({})", path.string(), std::strerror(errno));
    return false;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Recording
//-------------------------------------------------------------------------------------------------

Timeline& Timeline::Attach(World& world, const std::filesystem::path& csv,
                           const std::filesystem::path& svg) {
    // A second call gets the running timeline and its paths are ignored. Hooking up again would
    // sample and count everything twice.
    if (Timeline* running = world.FindService<Timeline>()) return *running;
    Timeline& timeline = world.Service<Timeline>();
    if (!csv.empty()) {
        timeline.csv.open(csv, std::ios::trunc);
        // A failed open is logged and the run goes on: the writers return early on the failed
        // stream, while the rows still gather for the chart.
        if (!timeline.csv) Log::Error("Timeline: {} cannot be written; no rows", csv.string());
    }
    timeline.svgPath = svg;
    world.AddEndOfFrameHook([&timeline] { timeline.Frame(); });
    world.AddQuitHook([&timeline] { timeline.Finish(); });
    RankRewardUI::onRewardClaimed.Subscribe(&timeline, &Timeline::OnRewardClaimed);
    return timeline;
}

void Timeline::Frame() {
    const bool inGame = SceneManager::ActiveSceneIndex() == GameScenes::kGame;
    // Unscaled time, so slowing or pausing the game doesn't stretch the gaps between rows.
    const double now = Time::unscaledTime();
    if (inGame) {
        // A hub outlives its scene: each is followed once.
        GameEventsManager* hub = GameEventsManager::Instance();
        // Subscribing twice to the same hub would count each amount twice.
        if (hub != nullptr && std::find(followed.begin(), followed.end(), hub) == followed.end()) {
            hub->OnAmountReceived.Subscribe(this, &Timeline::OnAmountReceived);
            followed.push_back(hub);
        }
        const int world = CurrentWorldId();
        // An entry is added when the world differs from the last one, so coming back to an earlier
        // world counts as a new entry. The first entry is the world the run started in.
        if (worldEntries.empty() || worldEntries.back().world != world)
            worldEntries.push_back({now, world});
    }
    // A loop, as one long frame can make several rows due. They get their nominal times, so the
    // spacing stays even; the loot gathered so far goes to the first of them and the others show
    // no income.
    while (now + kTimeSlack >= nextRow) {
        Sample(nextRow);
        nextRow += kInterval;
    }
}

void Timeline::Sample(double now) {
    // Between two scenes the managers are gone: the row keeps what the last one saw.
    Row row = rows.empty() ? Row{} : rows.back();
    row.seconds = now;
    // The average per second since the previous row. The sum restarts right after, so an amount
    // counts in one row.
    row.income = looted / kInterval;
    looted = BigNumber::Zero();
    row.rewardsClaimed = rewardsClaimed;
    if (const PlayerCurrency* currency = PlayerCurrency::Active())
        row.balance = currency->TotalCoinRawValueBalance();
    if (!worldEntries.empty()) row.world = worldEntries.back().world;
    if (UpgradeManager* upgrades = UpgradeManager::Active(); upgrades != nullptr) {
        const std::vector<Upgrade*> all = upgrades->AllUpgrades();
        // The columns are fixed by the names known when the header is written; an upgrade that
        // turns up later has no column and is left out.
        if (upgradeNames.empty() && !headerWritten) {
            for (const Upgrade* upgrade : all)
                upgradeNames.push_back(upgrade->name);
        }
        row.pushValue = upgrades->GetCurrentPushValue();
        row.buttonLevel = upgrades->ButtonValueUpgrade()->level();
        row.upgrades.resize(upgradeNames.size());
        for (const Upgrade* upgrade : all) {
            // Matched by name and not by position, so a change in the manager's order can't move a
            // level into another column.
            const auto at = std::find(upgradeNames.begin(), upgradeNames.end(), upgrade->name);
            if (at != upgradeNames.end())
                row.upgrades[at - upgradeNames.begin()] = upgrade->level();
        }
    }
    if (CompanionManager* companions = CompanionManager::Instance()) {
        const std::vector<CompanionData*>& all = companions->AllCompanionData();
        if (companionNames.empty() && !headerWritten) {
            for (CompanionData* companion : all)
                companionNames.push_back(companion->titleEn());
        }
        // Keeps the row as wide as the header; a companion that isn't found keeps the level
        // carried over from the previous row, or 0.
        row.companions.resize(companionNames.size());
        for (CompanionData* companion : all) {
            const auto at =
                std::find(companionNames.begin(), companionNames.end(), companion->titleEn());
            if (at != companionNames.end())
                row.companions[at - companionNames.begin()] = companion->level;
        }
    }
    // Asks for the income of row.world, so the world has to be filled in above first.
    if (const IPassiveIncome* income = Hook<IPassiveIncome>::Get())
        row.passive = income->GetCPS(row.world);
    rows.push_back(row);
    // The header waits for the first row because the names are gathered while sampling.
    if (!headerWritten) WriteHeader();
    WriteRow(row);
}

void Timeline::WriteHeader() {
    // Set even when nothing can be written, because Sample also reads it to stop collecting names.
    headerWritten = true;
    if (!csv) return;
    csv << "seconds,balance,push_value,button_level,world";
    for (const std::string& name : upgradeNames)
        csv << ',' << name;
    // The order of the columns has to match WriteRow: five fixed ones, the upgrades, the
    // companions, then three more. With 2 upgrades and 3 companions that makes 13.
    for (const std::string& name : companionNames)
        csv << ',' << name;
    csv << ",income_per_second,passive_income_per_second,rewards_claimed\n";
}

void Timeline::WriteRow(const Row& row) {
    if (!csv) return;
    csv << fmt::format("{:.0f},{},{},{},{}", row.seconds, Plain(row.balance), Plain(row.pushValue),
                       row.buttonLevel, row.world);
    for (int level : row.upgrades)
        csv << ',' << level;
    for (int level : row.companions)
        csv << ',' << level;
    csv << ',' << Plain(row.income) << ',' << Plain(row.passive) << ',' << row.rewardsClaimed
        << '\n';
    // Flushed row by row, so a run that is cut short leaves its rows on disk.
    csv.flush();
}

void Timeline::OnAmountReceived(BigNumber amount) {
    looted += amount;
}

void Timeline::OnRewardClaimed() {
    ++rewardsClaimed;
}

void Timeline::Finish() {
    if (svgPath.empty()) return;
    std::ofstream svg(svgPath, std::ios::trunc);
    svg << Chart(rows, worldEntries);
    // Tested after writing, which catches a failed open as well as a failed write.
    if (!svg) Log::Error("Timeline: the chart {} cannot be written", svgPath.string());
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Chart
//-------------------------------------------------------------------------------------------------

namespace {

// The picture's size and margins in SVG units. They leave a plot 860 wide and 430 high.
constexpr double kWidth = 960.0;
constexpr double kHeight = 540.0;
constexpr double kLeft = 70.0;
constexpr double kRight = 30.0;
constexpr double kTop = 50.0;
constexpr double kBottom = 60.0;

/// A tick step in minutes that gives at most about a dozen ticks over `minutes`.
double TickMinutes(double minutes) {
    // Takes the first step that gives 12 intervals or fewer: 45 minutes is 22.5 steps of 2 but 9
    // steps of 5, so it returns 5. Past 2880 minutes even 240 is too fine and the fallback
    // applies.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 60.0, 120.0, 240.0}) {
        if (minutes / step <= 12.0) return step;
    }
    return 480.0;
}

// Maps time and powers of ten to the plot. The ranges start at 1, so neither division is by zero
// when there are no rows.
struct ChartFrame {
    double seconds = 1.0;
    double decades = 1.0;
    double X(double s) const { return kLeft + s / seconds * (kWidth - kLeft - kRight); }
    double Y(double decade) const {
        // SVG's y grows downward, so the decade is subtracted: 0 lies at 480 and the highest
        // decade at 50.
        return kHeight - kBottom - decade / decades * (kHeight - kTop - kBottom);
    }
};

std::string Polyline(const std::vector<Timeline::Row>& rows, const ChartFrame& frame,
                     const std::function<BigNumber(const Timeline::Row&)>& value,
                     const char* colour, const char* dash) {
    // The line starts at the plot's lower left corner, which stands for time 0 and an amount of 1
    // or less.
    std::string points = fmt::format("{:.1f},{:.1f}", frame.X(0.0), frame.Y(0.0));
    for (const Timeline::Row& row : rows)
        points += fmt::format(" {:.1f},{:.1f}", frame.X(row.seconds), frame.Y(Log10(value(row))));
    return fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" stroke-dasharray=\"{}\" "
        "points=\"{}\"/>\n",
        colour, dash, points);
}

}  // namespace

std::string Timeline::Chart(const std::vector<Row>& rows, const std::vector<WorldEntry>& worlds) {
    ChartFrame frame;
    for (const Row& row : rows) {
        frame.seconds = std::max(frame.seconds, row.seconds);
        // Both curves share one scale, so the larger of the two sets its height.
        frame.decades = std::max({frame.decades, Log10(row.balance), Log10(row.pushValue)});
    }
    // Rounded up so that the top of the plot falls on a grid line: 7.2 becomes 8.
    frame.decades = std::ceil(frame.decades);
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#fffdf6\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"17\" font-weight=\"bold\" fill=\"#333\">Gold over "
        "{3:.0f} minutes of bot play (log scale)</text>\n",
        kWidth, kHeight, kLeft, frame.seconds / 60.0);

    // The grid: a line per power of ten (labelled every third), a tick per few minutes.
    const int decadeStep = frame.decades > 30.0 ? 6 : 3;
    for (int decade = 0; decade <= static_cast<int>(frame.decades); ++decade) {
        const double y = frame.Y(decade);
        // Labels are spread out to every sixth power once the chart spans more than 30.
        const bool labelled = decade % decadeStep == 0;
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\"/>\n",
            kLeft, y, kWidth - kRight, y, labelled ? "#d8d2c0" : "#efeadb");
        if (labelled) {
            svg += fmt::format(
                "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#555\">1e{}</text>\n",
                kLeft - 8.0, y + 4.0, decade);
        }
    }
    const double step = TickMinutes(frame.seconds / 60.0);
    // The slack keeps the last tick when the run ends right on it.
    for (double minute = 0.0; minute * 60.0 <= frame.seconds + kTimeSlack; minute += step) {
        const double x = frame.X(minute * 60.0);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#999\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3:.1f}\" text-anchor=\"middle\" "
            "fill=\"#555\">{4:.0f}</text>\n",
            x, kHeight - kBottom, kHeight - kBottom + 6.0, kHeight - kBottom + 22.0, minute);
    }
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#333\">minutes of game "
        "time</text>\n",
        (kLeft + kWidth - kRight) / 2.0, kHeight - 14.0);

    // Each world entered after the first: a dashed mark with its index.
    for (size_t i = 1; i < worlds.size(); ++i) {
        const double x = frame.X(worlds[i].seconds);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#7a3fb0\" "
            "stroke-dasharray=\"5 4\"/>\n"
            "<text x=\"{3:.1f}\" y=\"{4:.1f}\" fill=\"#7a3fb0\">world {5}</text>\n",
            x, kTop, kHeight - kBottom, x + 4.0, kTop + 12.0, worlds[i].world);
    }

    // Drawn before the balance, so the balance lies on top where the two cross.
    svg += Polyline(
        rows, frame, [](const Row& row) { return row.pushValue; }, "#2f78c4", "6 4");
    svg += Polyline(
        rows, frame, [](const Row& row) { return row.balance; }, "#d49a00", "none");
    // The legend repeats the curves' colours and dashes by hand, so change them together.
    svg += fmt::format(
        "<g transform=\"translate({:.1f},{:.1f})\">\n"
        "<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#d49a00\" stroke-width=\"2.5\"/>\n"
        "<text x=\"30\" y=\"4\" fill=\"#333\">balance</text>\n"
        "<line x1=\"110\" y1=\"0\" x2=\"134\" y2=\"0\" stroke=\"#2f78c4\" stroke-width=\"2.5\" "
        "stroke-dasharray=\"6 4\"/>\n"
        "<text x=\"140\" y=\"4\" fill=\"#333\">push value</text>\n</g>\n",
        kWidth - kRight - 240.0, 24.0);
    svg += "</svg>\n";
    return svg;
}
