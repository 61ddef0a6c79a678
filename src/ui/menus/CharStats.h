// One armour (exosuit) of the home screen's carousel, in the order of the armour pictures.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Sprite.h"

struct CharStats {
    std::string exosuit;                      // display name
    std::shared_ptr<platform::Sprite> sprite; // its picture
    int health = 0;                           // the player's health with it
    int damage = 0;                           // damage of one shot with it
    int winsRequired = 0;                     // progress needed to unlock it
};
