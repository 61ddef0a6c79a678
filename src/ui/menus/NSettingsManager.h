// The settings panel of the home scene: back home, follow the maker, rate the game.
#pragma once

#include "platform/scene/Component.h"

class NSettingsManager : public platform::Component {
public:
    void OnClickHome();
    /// Opens the maker's social page, then logs "Follow".
    void OnClickFollow();
    /// Opens this game's store page, then logs "Rate Us".
    void OnClickRate();
};
