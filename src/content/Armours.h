// The five armours (exosuits) of the home screen and the lobby, in armour-index order, with
// their pictures drawn procedurally once. Requirements rise with the index: the armour in use is
// the highest-numbered one unlocked.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "ui/menus/CharStats.h"

namespace zentara::Armours {

const std::vector<CharStats>& Table();
/// The pictures of Table(), in the same order.
std::vector<std::shared_ptr<platform::Sprite>> Pictures();

}  // namespace zentara::Armours
