// The balance simulator for designers: while the bot plays a run, every 10 s of game time one
// row goes into a CSV file (the balance, the push value, the button level, the world, each
// upgrade's and companion's level, the gold looted per second over those 10 s, the passive
// income per second and the reward windows claimed so far), and at the end of the run the same
// rows are drawn as an SVG chart: the balance and the push value on a log scale, with a mark
// where each world was entered.
//
// The timeline belongs to one world (a World service), like the bot whose run it records.
#pragma once

#include "core/big_number.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GameEventsManager;
class World;

class Timeline {
public:
    /// Seconds of game time between two rows.
    static constexpr double kInterval = 10.0;

    struct Row {
        double seconds = 0.0;
        BigNumber balance;
        BigNumber pushValue;
        int buttonLevel = 0;
        int world = 0;
        /// Levels in the order of the header's names.
        std::vector<int> upgrades;
        std::vector<int> companions;
        /// Gold looted per second over the row's 10 s.
        BigNumber income;
        /// Gold per second that the other worlds pay.
        BigNumber passive;
        int rewardsClaimed = 0;
    };
    struct WorldEntry {
        double seconds = 0.0;
        int world = 0;
    };

    /// Whether `path` can be written (it is created empty); `why` says why not.
    static bool CanWrite(const std::filesystem::path& path, std::string& why);

    /// Starts recording in `world`: rows into `csv` as they come, the chart into `svg` when the
    /// world quits (an empty path: that file is not written). A second call changes nothing.
    static Timeline& Attach(World& world, const std::filesystem::path& csv,
                            const std::filesystem::path& svg);

    const std::vector<Row>& Rows() const { return rows; }
    const std::vector<WorldEntry>& WorldEntries() const { return worldEntries; }

    /// The chart of a run as a standalone SVG document.
    static std::string Chart(const std::vector<Row>& rows, const std::vector<WorldEntry>& worlds);
    /// An amount as a number a spreadsheet reads ("12345", "1.5e+21", "3.21000e450").
    static std::string Plain(const BigNumber& amount);

private:
    friend class World;
    Timeline() = default;

    /// Every frame's end: follows the hub and the world, and takes a row when one is due.
    void Frame();
    void Sample(double now);
    void WriteHeader();
    void WriteRow(const Row& row);
    void OnAmountReceived(BigNumber amount);
    void OnRewardClaimed();
    /// Writes the chart (at quit).
    void Finish();

    std::ofstream csv;
    std::filesystem::path svgPath;
    std::vector<std::string> upgradeNames;
    std::vector<std::string> companionNames;
    bool headerWritten = false;
    std::vector<Row> rows;
    std::vector<WorldEntry> worldEntries;
    std::vector<GameEventsManager*> followed;
    BigNumber looted;
    int rewardsClaimed = 0;
    double nextRow = kInterval;
};
