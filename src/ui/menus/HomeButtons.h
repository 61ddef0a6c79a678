// The actions the two home menus share: the next game's mode saved, scene loads without a fade,
// and store pages opened before their event is logged.
#pragma once

#include <string_view>

namespace HomeButtons {

/// Saves `gameType` as the next game (save, then reload).
void SaveGameMode(int gameType);
/// Saves career and loads the game scene at once.
void StartCareer();
/// Loads view selection at once.
void BackToViewSelection();
/// Opens the page of the setting, then logs the event.
void OpenPage(std::string_view settingKey, std::string_view eventName);

}  // namespace HomeButtons
