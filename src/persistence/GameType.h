// The play mode of one game. Only career and multiplayer are ever started.
#pragma once

enum class GameType { career = 0, multiplayer = 1, survival = 2, timeattack = 3 };
