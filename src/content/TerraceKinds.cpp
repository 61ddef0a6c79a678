#include "content/TerraceKinds.h"

namespace zentara::Terrace {

std::vector<std::string> RoboNames() { return {"MineBot", "MechBot", "Turret", "Saucer", "TerraceDrone", "Snake"}; }

// Every row brings all six kinds, so a new player meets each of them in the first game; the
// rows then grow by one or two enemies each, so that a player who wins one terrace level
// most often wins the next (zentara-sim --player human shows the curve). A second snake is
// the hardest step of all, so no row brings one. Beyond the table the counts are drawn at
// random.
const std::vector<RoboCounts>& LevelTable() {
    static const std::vector<RoboCounts> table{
        {{2, 1, 1, 1, 4, 1}},  {{3, 1, 1, 1, 5, 1}},  {{3, 1, 1, 2, 6, 1}},  {{3, 2, 1, 2, 7, 1}},
        {{4, 2, 1, 2, 8, 1}},  {{4, 2, 2, 2, 9, 1}},  {{4, 2, 2, 3, 10, 1}}, {{5, 2, 2, 3, 11, 1}},
        {{5, 3, 2, 3, 12, 1}}, {{5, 3, 3, 3, 13, 1}}, {{6, 3, 3, 3, 14, 1}}, {{6, 3, 3, 3, 15, 1}},
        {{6, 3, 3, 3, 16, 1}}, {{6, 3, 3, 3, 17, 1}}, {{6, 3, 3, 4, 17, 1}},
    };
    return table;
}

}  // namespace zentara::Terrace
