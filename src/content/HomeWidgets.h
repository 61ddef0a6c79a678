// The parts the screen-space home menu and the head-tracked views' home menu share: the
// progress line, the armour carousel card and the multiplayer lobby.
#pragma once

#include "content/UiKit.h"
#include "platform/ui/Button.h"

class ArmourCarousel;
class NPreMultiplayer;

namespace zentara::Scenes {

/// Tokens, career level and wins along the top of `parent`; returns the level text.
platform::Text* BuildProgressLine(platform::GameObject& parent, Ui::Box box, ArmourCarousel& carousel);
/// The armour card with its picture, name or lock line, health, damage and the two arrows; fills
/// the carousel's widgets and its armour table.
void BuildCarouselCard(platform::GameObject& parent, Ui::Box box, ArmourCarousel& carousel);

struct Lobby {
    NPreMultiplayer* lobby = nullptr;
    platform::Button* back = nullptr;  // for the caller to bind
};
/// The lobby panel (inactive, for its switcher to show): both cards, the slot picture and the
/// status line.
Lobby BuildLobby(platform::GameObject& parent, const std::string& name);

}  // namespace zentara::Scenes
