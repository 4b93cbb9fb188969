// The balance simulator on a short seeded bot run: one CSV row per 10 s of game time with every
// column filled, and a chart that is a well-formed SVG document drawing the same rows.
#include "game_fixture.h"

#include "scenes/autoplay_bot.h"
#include "scenes/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        lines.push_back(cells);
    }
    return lines;
}

/// Whether `xml` is one element whose tags all open and close in order (no other content
/// outside it), and the element's name.
bool WellFormed(const std::string& xml, std::string& root) {
    std::vector<std::string> open;
    size_t at = 0;
    bool closedRoot = false;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos || closedRoot) return false;
        const std::string tag = xml.substr(at + 1, end - at - 1);
        const bool closing = !tag.empty() && tag.front() == '/';
        const bool empty = !tag.empty() && tag.back() == '/';
        const std::string name =
            tag.substr(closing ? 1 : 0, tag.find_first_of(" /", 1) - (closing ? 1 : 0));
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return false;
        if (closing) {
            if (open.empty() || open.back() != name) return false;
            open.pop_back();
            closedRoot = open.empty();
        } else if (!empty) {
            if (open.empty()) root = name;
            open.push_back(name);
        }
        at = end + 1;
    }
    return closedRoot;
}

TEST_F(GameFixture, AShortRunWritesARowEveryTenSecondsAndAChartOfThem) {
    Boot();
    AutoplayBot::Attach(*world);
    const std::filesystem::path csv = data.Path() / "timeline.csv";
    const std::filesystem::path svg = data.Path() / "timeline.svg";
    const Timeline& timeline = Timeline::Attach(*world, csv, svg);
    // The run lasts 65 s from here on, whatever the boot took.
    const double end = Time::unscaledTime() + 65.0;
    while (Time::unscaledTime() < end)
        world->Step();
    const size_t expected = static_cast<size_t>(end / Timeline::kInterval);
    ASSERT_EQ(timeline.Rows().size(), expected);
    Shutdown();

    const std::vector<std::vector<std::string>> lines = ReadCsv(csv);
    ASSERT_EQ(lines.size(), expected + 1) << "a header and one row per 10 s";
    const std::vector<std::string>& header = lines.front();
    EXPECT_EQ(header[0], "seconds");
    EXPECT_EQ(header[1], "balance");
    EXPECT_EQ(header.back(), "rewards_claimed");
    // The seven upgrades and the two companions have a column each.
    EXPECT_EQ(header.size(), 5u + 7u + 2u + 3u);
    int lastLevel = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), header.size());
        EXPECT_EQ(lines[i][0], std::to_string(10 * i));
        const int level = std::stoi(lines[i][3]);
        EXPECT_GE(level, lastLevel) << "the button never loses a level";
        lastLevel = level;
    }
    EXPECT_GT(std::stod(lines.back()[1]), 0.0) << "the bot earned nothing";
    EXPECT_GT(lastLevel, 1);

    std::ifstream file(svg);
    std::stringstream text;
    text << file.rdbuf();
    const std::string chart = text.str();
    std::string root;
    ASSERT_TRUE(WellFormed(chart, root)) << chart;
    EXPECT_EQ(root, "svg");
    EXPECT_NE(chart.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    // Each series is a line through the origin and every row.
    int series = 0;
    for (size_t at = chart.find("<polyline"); at != std::string::npos;
         at = chart.find("<polyline", at + 1)) {
        const size_t from = chart.find("points=\"", at) + 8;
        const std::string points = chart.substr(from, chart.find('"', from) - from);
        EXPECT_EQ(static_cast<size_t>(std::count(points.begin(), points.end(), ' ')), expected);
        ++series;
    }
    EXPECT_EQ(series, 2);
}

TEST(TimelineNumbers, AmountsReadAsNumbersAtAnySize) {
    EXPECT_EQ(Timeline::Plain(BigNumber::Zero()), "0");
    EXPECT_EQ(Timeline::Plain(BigNumber(12345.0)), "12345");
    EXPECT_EQ(Timeline::Plain(BigNumber(1.5, 7)), "1.5e+21");
    EXPECT_EQ(Timeline::Plain(BigNumber(3.21, 150)), "3.21000e450");
}

}  // namespace
