#include "content/TerraceKinds.h"

namespace zentara::Terrace {

std::vector<std::string> RoboNames() { return {"MineBot", "MechBot", "Turret", "Saucer", "TerraceDrone", "Snake"}; }

// Every row brings all six kinds, so a new player meets each of them in the first game; the
// rows then grow by a kind or two each. Beyond the table the counts are drawn at random.
const std::vector<RoboCounts>& LevelTable() {
    static const std::vector<RoboCounts> table{
        {{2, 1, 1, 1, 4, 1}},  {{3, 1, 1, 1, 6, 1}},  {{3, 2, 1, 2, 7, 1}},  {{4, 2, 2, 2, 8, 1}},
        {{4, 2, 2, 3, 10, 1}}, {{5, 3, 2, 3, 11, 1}}, {{5, 3, 3, 3, 13, 1}}, {{6, 3, 3, 4, 14, 2}},
        {{6, 4, 3, 4, 16, 2}}, {{7, 4, 4, 5, 18, 2}},
    };
    return table;
}

}  // namespace zentara::Terrace
