/*
 * Turns simulator rows into a CSV table or an SVG picture, both built as strings in memory, and
 * writes such text to disk. BalanceSvg first scans the rows for the level range, the longest
 * median time and the players. The range and time fix a Picture, which maps levels and values to
 * coordinates and collects the markup in its out string. Shading, Axes, Series and Legend append
 * to it in that order, and since SVG paints later elements over earlier ones, the order of calls
 * is also the stacking.
 */
#include "tools/sim/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace zentara::sim {
namespace {

// The picture's layout, in SVG user units.
constexpr double kWidth = 960;
constexpr double kLeft = 70, kRight = 150;  // room for the axis labels and the legend
constexpr double kChartHeight = 220;
// The time chart begins 70 below the win chart: 50 + 220 + 70 = 340. With 60 left under it for
// labels, the picture is 620 high.
constexpr double kWinTop = 50, kTimeTop = kWinTop + kChartHeight + 70;
constexpr double kHeight = kTimeTop + kChartHeight + 60;

struct PlayerLook {
    const char* colour;
    const char* dash;
};

// Every player other than human gets the dashed blue look, so two such players could not be told
// apart by their lines. The empty dash pattern draws a solid line.
PlayerLook LookOf(AutoplayPlayer player) {
    return player == AutoplayPlayer::human ? PlayerLook{"#d81b60", ""} : PlayerLook{"#1e88e5", "6 4"};
}

// Fixed notation without an exponent; snprintf cuts a text that would not fit the buffer.
std::string Number(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The scales and the output shared by the drawing functions. The longest time must be above 0
// because TimeY divides by it; BalanceSvg passes at least 10.
class Picture {
public:
    Picture(int firstLevel, int lastLevel, double mostSeconds)
        : first_(firstLevel), last_(lastLevel), mostSeconds_(mostSeconds) {}

    // Spreads the levels over the 740 units between the margins: levels 1 to 11 stand 74 apart,
    // from x = 70 to x = 810. A single level would make the span 0, so it is held at 1 and the
    // level sits on the left edge.
    double X(int level) const {
        const double span = std::max(1, last_ - first_);
        return kLeft + (level - first_) * (kWidth - kLeft - kRight) / span;
    }
    // SVG's y grows downwards, hence 1 - rate: a rate of 1 lands at 50, the top of the chart, 0.25
    // at 215 and 0 at 270.
    double WinY(double rate) const { return kWinTop + kChartHeight * (1 - rate); }
    double TimeY(double seconds) const { return kTimeTop + kChartHeight * (1 - seconds / mostSeconds_); }
    // Divides by the number of levels, where X divides by the gaps between them: 11 levels give
    // 740 / 11, about 67.3.
    double Column() const { return (kWidth - kLeft - kRight) / std::max(1, last_ - first_ + 1); }

    std::string out;

private:
    int first_, last_;
    double mostSeconds_;
};

void Shading(Picture& p, const std::vector<LevelRow>& rows) {
    // Several players may have a row for the same level. The map keeps one flag per level, the
    // last row's, so a terrace level is shaded once in each chart.
    std::map<int, bool> terrace;
    for (const LevelRow& row : rows) terrace[row.level] = row.terrace;
    for (auto [level, isTerrace] : terrace) {
        if (!isTerrace) continue;
        const double w = p.Column();
        for (double top : {kWinTop, kTimeTop})
            p.out += "<rect class=\"terrace\" data-level=\"" + std::to_string(level) + "\" x=\"" + Number(p.X(level) - w / 2) +
                     "\" y=\"" + Number(top) + "\" width=\"" + Number(w) + "\" height=\"" + Number(kChartHeight) +
                     "\" fill=\"#fff3e0\"/>\n";
    }
}

void Axes(Picture& p, int first, int last, double mostSeconds) {
    for (double top : {kWinTop, kTimeTop})
        p.out += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(top) + "\" width=\"" + Number(kWidth - kLeft - kRight) +
                 "\" height=\"" + Number(kChartHeight) + "\" fill=\"none\" stroke=\"#9e9e9e\"/>\n";
    // Five labels on each axis, from the bottom up: with a time axis of 100, i = 1 gives 25% and
    // 25 seconds. Adding 4 to y lowers the text's baseline so that it sits beside its value.
    for (int i = 0; i <= 4; ++i) {
        const double rate = i / 4.0, seconds = mostSeconds * i / 4.0;
        p.out += "<text x=\"" + Number(kLeft - 8) + "\" y=\"" + Number(p.WinY(rate) + 4) + "\" text-anchor=\"end\">" +
                 Number(rate * 100, 0) + "%</text>\n";
        p.out += "<text x=\"" + Number(kLeft - 8) + "\" y=\"" + Number(p.TimeY(seconds) + 4) + "\" text-anchor=\"end\">" +
                 Number(seconds, 0) + "</text>\n";
    }
    // Thins the labels on long ranges: below 60 levels each one is labelled, at 60 every second
    // and at 100 every third, counted from the first. The minimum of 1 matters, as a step of 0
    // would never end the loop.
    const int step = std::max(1, (last - first + 1) / 30);
    for (int level = first; level <= last; level += step)
        for (double top : {kWinTop, kTimeTop})
            p.out += "<text x=\"" + Number(p.X(level)) + "\" y=\"" + Number(top + kChartHeight + 16) +
                     "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
    p.out += "<text x=\"" + Number(kLeft) + "\" y=\"" + Number(kWinTop - 12) + "\" font-weight=\"bold\">win rate per level</text>\n";
    p.out += "<text x=\"" + Number(kLeft) + "\" y=\"" + Number(kTimeTop - 12) +
             "\" font-weight=\"bold\">median game time per level, seconds</text>\n";
}

void Legend(Picture& p, const std::vector<AutoplayPlayer>& players) {
    // Moves down 22 per player, so the two samples follow the last player's line: with two players
    // the lines are at 60 and 82, the terrace sample is centred on 104 and the arena sample on
    // 126.
    double y = kWinTop + 10;
    const double x = kWidth - kRight + 20;
    for (AutoplayPlayer player : players) {
        const PlayerLook look = LookOf(player);
        p.out += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(x + 30) + "\" y2=\"" + Number(y) +
                 "\" stroke=\"" + look.colour + "\" stroke-width=\"2\" stroke-dasharray=\"" + look.dash + "\"/>\n";
        p.out += "<text x=\"" + Number(x + 36) + "\" y=\"" + Number(y + 4) + "\">" + std::string(AutoplayPlayerName(player)) +
                 "</text>\n";
        y += 22;
    }
    p.out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y - 8) + "\" width=\"30\" height=\"16\" fill=\"#fff3e0\" stroke=\"#9e9e9e\"/>\n";
    p.out += "<text x=\"" + Number(x + 36) + "\" y=\"" + Number(y + 4) + "\">terrace</text>\n";
    p.out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y + 14) + "\" width=\"30\" height=\"16\" fill=\"none\" stroke=\"#9e9e9e\"/>\n";
    p.out += "<text x=\"" + Number(x + 36) + "\" y=\"" + Number(y + 26) + "\">arena</text>\n";
}

// One player's line and points in one chart; `y` places a row's value.
template <class Place>
void Series(Picture& p, const std::vector<const LevelRow*>& rows, const char* chart, Place y) {
    // The rows must belong to one player, since the first one decides colour and name, and be
    // sorted by level, since the polyline joins them in the order given.
    if (rows.empty()) return;
    const PlayerLook look = LookOf(rows.front()->player);
    const std::string name(AutoplayPlayerName(rows.front()->player));
    std::string points;
    for (const LevelRow* row : rows) points += Number(p.X(row->level)) + "," + Number(y(*row)) + " ";
    p.out += "<polyline class=\"" + std::string(chart) + "\" data-player=\"" + name + "\" points=\"" + points +
             "\" fill=\"none\" stroke=\"" + look.colour + "\" stroke-width=\"2\" stroke-dasharray=\"" + look.dash + "\"/>\n";
    // Each point also carries its value to three decimals as an attribute, because coordinates are
    // rounded to one. The chart name picks that value, "win" for the win rate and anything else
    // for the median seconds, so it has to agree with what y places.
    for (const LevelRow* row : rows)
        p.out += "<circle class=\"" + std::string(chart) + "\" data-player=\"" + name + "\" data-level=\"" +
                 std::to_string(row->level) + "\" data-kind=\"" + (row->terrace ? "terrace" : "arena") + "\" data-value=\"" +
                 Number(std::string(chart) == "win" ? WinRate(*row) : row->medianSeconds, 3) + "\" cx=\"" +
                 Number(p.X(row->level)) + "\" cy=\"" + Number(y(*row)) + "\" r=\"3.5\" fill=\"" + look.colour + "\"/>\n";
}

}  // namespace

// The cast keeps this from being an integer division: 3 wins in 4 runs give 0.75, not 0.
double WinRate(const LevelRow& row) { return row.runs > 0 ? static_cast<double>(row.wins) / row.runs : 0; }

std::string BalanceCsv(const std::vector<LevelRow>& rows) {
    std::string out = "player,level,kind,runs,wins,undecided,win_rate,median_seconds,median_damage,median_score\n";
    for (const LevelRow& row : rows) {
        char line[256];
        // The temporary string holding the player's name lives until the whole call has ended, so
        // its c_str() stays valid while snprintf reads it.
        std::snprintf(line, sizeof line, "%s,%d,%s,%d,%d,%d,%.3f,%.1f,%.0f,%.0f\n",
                      std::string(AutoplayPlayerName(row.player)).c_str(), row.level, row.terrace ? "terrace" : "arena",
                      row.runs, row.wins, row.undecided, WinRate(row), row.medianSeconds, row.medianDamage, row.medianScore);
        out += line;
    }
    return out;
}

std::string BalanceSvg(const std::vector<LevelRow>& rows) {
    // Without rows the range is level 1 to 1, and the picture has its axes and legend samples but
    // no lines.
    int first = rows.empty() ? 1 : rows.front().level, last = first;
    double mostSeconds = 0;
    std::vector<AutoplayPlayer> players;
    for (const LevelRow& row : rows) {
        first = std::min(first, row.level);
        last = std::max(last, row.level);
        mostSeconds = std::max(mostSeconds, row.medianSeconds);
        // Keeps the players in order of first appearance, which becomes the order of their lines
        // and of the legend.
        if (std::find(players.begin(), players.end(), row.player) == players.end()) players.push_back(row.player);
    }
    // Rounds up to a multiple of 20, whose quarters are whole seconds: 87 gives ceil(4.35) * 20 =
    // 100. The minimum of 10 serves when there are no rows or all medians are 0, and keeps TimeY
    // from dividing by 0.
    mostSeconds = std::max(10.0, std::ceil(mostSeconds / 20) * 20);  // a round top for the time axis
    Picture p(first, last, mostSeconds);
    p.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
            Number(kWidth, 0) + "\" height=\"" + Number(kHeight, 0) + "\" viewBox=\"0 0 " + Number(kWidth, 0) + " " +
            Number(kHeight, 0) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    p.out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    p.out += "<text x=\"" + Number(kLeft) + "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Balance of levels " +
             std::to_string(first) + "-" + std::to_string(last) + "</text>\n";
    // The filled bands go first; drawn later, they would cover the lines and points.
    Shading(p, rows);
    Axes(p, first, last, mostSeconds);
    for (AutoplayPlayer player : players) {
        // Pointers into the caller's rows, so sorting them by level leaves the caller's order
        // alone.
        std::vector<const LevelRow*> own;
        for (const LevelRow& row : rows)
            if (row.player == player) own.push_back(&row);
        std::sort(own.begin(), own.end(), [](const LevelRow* a, const LevelRow* b) { return a->level < b->level; });
        Series(p, own, "win", [&](const LevelRow& row) { return p.WinY(WinRate(row)); });
        Series(p, own, "time", [&](const LevelRow& row) { return p.TimeY(row.medianSeconds); });
    }
    Legend(p, players);
    p.out += "</svg>\n";
    return p.out;
}

std::string WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps each line break as a single character on every platform. Opening empties
    // an existing file, even if the write then fails.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // therefore tested again afterwards.
    if (file) file.close();
    if (!file) return "cannot write " + path;
    return {};
}

}  // namespace zentara::sim
