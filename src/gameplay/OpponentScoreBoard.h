// The opponent's score in the HUD of a match, kept up with the player's: the opponent trails by
// the lower end of the result screen's margin, so the final figure (GameOver::OpponentScore)
// comes out at this value or 5 above it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class OpponentScoreBoard : public platform::Component {
public:
    platform::Ref<platform::Text> scoreText;

    void Update() override;

    /// What the board shows for the player's score.
    static int ScoreFor(int playerScore);

private:
    int shown_ = -1;
};
