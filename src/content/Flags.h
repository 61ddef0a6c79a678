// The shared flag list: one picture per country, named by its lower-case two-letter code, in a
// fixed order. A flag index (SaveState.flagIndex, oppCountry, the server's profile id) is a
// position in this list; -1 means none. Pictures are drawn procedurally, once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace zentara::Flags {

/// The codes in list order ("de", "fr", …).
const std::vector<std::string>& Codes();
/// The pictures in list order; each sprite is named by its code.
const std::vector<std::shared_ptr<platform::Sprite>>& Sprites();
/// The picture shown where no flag is known.
std::shared_ptr<platform::Sprite> UnknownFlag();
/// The position of the code in the list, or -1.
int IndexOf(const std::string& code);

}  // namespace zentara::Flags
