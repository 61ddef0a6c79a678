// The simulator's CSV and SVG: read back as a spreadsheet and an XML reader would, they hold
// exactly the rows of the table, one point per level and player in each chart.
#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "tools/sim/BalanceReport.h"
#include "tools/sim/SimRun.h"

using namespace zentara;
using namespace zentara::sim;

namespace {

using zentara::testing::TextLines;

// Splits at every comma and knows no quoting, which is enough for names and figures. An empty cell
// in the middle is kept, but one after a final comma would be lost.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Four levels (odd ones terrace) for two players, with figures that differ row by row.
std::vector<LevelRow> Fixture() {
    std::vector<LevelRow> rows;
    for (AutoplayPlayer player : {AutoplayPlayer::human, AutoplayPlayer::perfect})
        for (int level = 3; level <= 6; ++level) {
            LevelRow row;
            row.player = player;
            row.level = level;
            // True for levels 3 and 5, the ones the picture has to shade.
            row.terrace = level % 2 == 1;
            row.runs = 10;
            // The human wins 9, 8, 7 and 6 of 10 on levels 3 to 6 and the perfect player all 10,
            // so the two curves never meet.
            row.wins = player == AutoplayPlayer::perfect ? 10 : 12 - level;
            row.undecided = level == 6 ? 1 : 0;
            // 35 to 65 seconds for the human against 30 to 60 for the perfect player: a row given
            // to the wrong player or level shows.
            row.medianSeconds = 10.0 * level + (player == AutoplayPlayer::human ? 5 : 0);
            row.medianDamage = 100 + level;
            row.medianScore = 20 * level;
            rows.push_back(row);
        }
    return rows;
}

// What the table line says, field by field, in the CSV's order (the win rate worked out).
std::vector<std::string> FieldsOfTableLine(AutoplayPlayer player, const std::string& line) {
    // Reading with >> skips the padding between the columns, so the widths of the table do not
    // matter here.
    std::istringstream in(line);
    std::string level, kind, winsRuns, seconds, damage, score;
    in >> level >> kind >> winsRuns >> seconds >> damage >> score;
    // The third column holds both counts: "9/10" gives 9 wins in 10 runs, and the rate below
    // becomes 0.900.
    const int wins = std::stoi(winsRuns.substr(0, winsRuns.find('/')));
    const int runs = std::stoi(winsRuns.substr(winsRuns.find('/') + 1));
    int undecided = 0;
    // The count appears in brackets on the line, and without a bracket it is 0. stoi stops at the
    // first character after the digits.
    if (auto open = line.find('('); open != std::string::npos) undecided = std::stoi(line.substr(open + 1));
    char rate[16];
    // Without the cast the division would be between integers and give 0 for any rate below 1.
    std::snprintf(rate, sizeof rate, "%.3f", static_cast<double>(wins) / runs);
    return {std::string(AutoplayPlayerName(player)), level, kind, std::to_string(runs), std::to_string(wins),
            std::to_string(undecided), rate, seconds, damage, score};
}

TEST(BalanceReport, TheCsvHoldsOneRowPerPlayerAndLevelWithTheTablesFigures) {
    const std::vector<LevelRow> rows = Fixture();
    const std::vector<std::string> lines = TextLines(BalanceCsv(rows));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], "player,level,kind,runs,wins,undecided,win_rate,median_seconds,median_damage,median_score");
    // The expected cells are read from the table's own line, so the CSV must round its figures
    // just as the table does.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Cells(lines[i + 1]), FieldsOfTableLine(rows[i].player, TableLine(rows[i]))) << lines[i + 1];
}

TEST(BalanceReport, ThePictureHasOnePointPerLevelAndPlayerInEachChartAndShadesTheTerraceLevels) {
    const std::vector<LevelRow> rows = Fixture();
    pugi::xml_document svg;
    const std::string text = BalanceSvg(rows);
    // The parser rejects unclosed or badly nested tags, so loading is itself a check of the SVG.
    ASSERT_TRUE(svg.load_string(text.c_str())) << "not well-formed XML";
    const pugi::xml_node root = svg.child("svg");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");

    // Keyed by the circle's class, which names its chart. Indexing with a chart that was never
    // drawn gives an empty map, so the size check below fails for it.
    std::map<std::string, std::map<std::pair<std::string, int>, double>> points;  // chart -> (player, level) -> value
    std::map<std::string, std::map<std::pair<std::string, int>, double>> heights;  // chart -> ... -> cy
    std::set<std::string> lines;
    std::set<int> shaded;
    for (pugi::xml_node node : root.children()) {
        const std::string name = node.name(), chart = node.attribute("class").value();
        if (name == "circle") {
            const auto key = std::make_pair(std::string(node.attribute("data-player").value()), node.attribute("data-level").as_int());
            // Checked before storing, since the assignment would silently replace an earlier
            // point.
            EXPECT_FALSE(points[chart].count(key)) << "a second point for " << key.first << " " << key.second;
            points[chart][key] = node.attribute("data-value").as_double();
            heights[chart][key] = node.attribute("cy").as_double();
        } else if (name == "polyline") {
            lines.insert(chart + " " + node.attribute("data-player").value());
        } else if (name == "rect" && chart == "terrace") {
            shaded.insert(node.attribute("data-level").as_int());
        }
    }
    for (const char* chart : {"win", "time"}) {
        SCOPED_TRACE(chart);
        // Two players on four levels make 8 points per chart. With the size equal and each row
        // found below, there is no room for a stray point.
        ASSERT_EQ(points[chart].size(), rows.size());
        for (const LevelRow& row : rows) {
            const auto key = std::make_pair(std::string(AutoplayPlayerName(row.player)), row.level);
            ASSERT_TRUE(points[chart].count(key));
            // The win chart holds a fraction and the time chart seconds. The tolerance allows for
            // digits lost when the value was written as text.
            EXPECT_NEAR(points[chart][key], std::string(chart) == "win" ? WinRate(row) : row.medianSeconds, 1e-3);
        }
    }
    // One line for each pair of chart and player; a set leaves the drawing order open.
    EXPECT_EQ(lines, (std::set<std::string>{"time human", "time perfect", "win human", "win perfect"}));
    EXPECT_EQ(shaded, (std::set<int>{3, 5}));
    // A higher win rate or a longer game is drawn higher up (SVG's y grows downward).
    auto& win = heights["win"];
    auto& time = heights["time"];
    // On level 5 the perfect player won 10 of 10 and the human 7, so the perfect player's point
    // needs the smaller y.
    EXPECT_LT((win[{"perfect", 5}]), (win[{"human", 5}]));
    // The human's median is 65 seconds on level 6 and 35 on level 3.
    EXPECT_LT((time[{"human", 6}]), (time[{"human", 3}]));
}

TEST(BalanceReport, ARealRunWritesTheSameRowsToTheTableTheCsvAndThePicture) {
    zentara::testing::TempDir dir;
    SimOptions options;
    // Two levels with one run each keep real games affordable, and still give two rows per player.
    options.firstLevel = 1;
    options.lastLevel = 2;
    options.runs = 1;
    options.players = {AutoplayPlayer::human, AutoplayPlayer::perfect};
    options.csvPath = dir / "balance.csv";
    options.plotPath = dir / "balance.svg";
    std::ostringstream out;
    std::vector<LevelRow> rows;
    ASSERT_EQ(RunSimulation(options, dir / "data", out, &rows), 0);
    platform::Engine::Shutdown();

    // The table: a title and a header per player, then its levels.
    std::vector<std::pair<AutoplayPlayer, std::string>> tableLines;
    AutoplayPlayer player = AutoplayPlayer::perfect;
    for (const std::string& line : TextLines(out.str())) {
        // 8 is the length of "player: ". The title names the player for the level lines after it,
        // so the value set before the loop is replaced at the first title.
        if (line.rfind("player: ", 0) == 0) player = *AutoplayPlayerFromName(line.substr(8));
        else if (!line.empty() && line[0] == ' ') tableLines.emplace_back(player, line);
    }
    const std::vector<std::string> csv = TextLines(ReadFile(options.csvPath));
    // Two levels for two players. This also confirms that the leading blank picked out the level
    // lines and no headers.
    ASSERT_EQ(tableLines.size(), 4u);
    ASSERT_EQ(csv.size(), tableLines.size() + 1);
    for (std::size_t i = 0; i < tableLines.size(); ++i)
        EXPECT_EQ(Cells(csv[i + 1]), FieldsOfTableLine(tableLines[i].first, tableLines[i].second)) << csv[i + 1];
    // The rows follow the order of options.players: human in rows 1 and 2, perfect in 3 and 4,
    // after the header in row 0.
    EXPECT_EQ(Cells(csv[1])[0], "human");
    EXPECT_EQ(Cells(csv[3])[0], "perfect");

    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_file(options.plotPath.c_str()));
    int circles = 0;
    // Adds 1 for each circle with a level above 0; one without the attribute reads as 0 and is not
    // counted.
    for (pugi::xml_node node : svg.child("svg").children("circle")) circles += node.attribute("data-level").as_int() > 0;
    EXPECT_EQ(circles, 2 * 2 * 2) << "two levels, two players, two charts";
}

TEST(BalanceReport, AFileThatCannotBeWrittenIsRefusedBeforeAnyGame) {
    zentara::testing::TempDir dir;
    SimOptions options;
    // TempDir makes only the directory itself, so this folder does not exist and the file cannot
    // be opened.
    options.csvPath = dir / "missing-folder/balance.csv";
    std::ostringstream out;
    // Has to exist before the run, as the refusal goes to the log and not to `out`.
    platform::LogCapture log;
    EXPECT_EQ(RunSimulation(options, dir / "data", out), 2);
    // Not even a title was printed, so the run ended before the table was begun.
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(log.text(), ::testing::HasSubstr("cannot write " + options.csvPath));
}

}  // namespace
