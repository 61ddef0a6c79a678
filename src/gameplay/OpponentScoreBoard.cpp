/*
 * Derives the opponent's score from the player's each frame, writing the text only on a change;
 * shown_ starts at -1, which ScoreFor never returns.
 */
#include "gameplay/OpponentScoreBoard.h"

#include <algorithm>
#include <string>

#include "gameplay/GameController.h"

using namespace platform;

void OpponentScoreBoard::Update() {
    if (!scoreText || !GameController::instance) return;
    const int score = ScoreFor(GameController::instance->score);
    if (score == shown_) return;
    shown_ = score;
    scoreText->text = std::to_string(score);
}

int OpponentScoreBoard::ScoreFor(int playerScore) {
    // A player score of 73 gives 5 * (14 - 10) = 20; up to 54 the result is 0.
    const int trailing = 5 * (playerScore / 5 - 10);
    return std::max(0, std::min(trailing, playerScore - 10));
}
