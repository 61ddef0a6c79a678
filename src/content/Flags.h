// The shared flag list: one picture per country, named by its lower-case two-letter code, in a
// fixed order. A flag index (SaveState.flagIndex, oppCountry, the server's profile id) is a
// position in this list; -1 means none. The order never changes: new countries go at the end.
// The pictures are the ISO flags shipped with the game (AssetDir "flags/"), read once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace zentara::Flags {

/// The codes in list order ("de", "fr", …).
const std::vector<std::string>& Codes();
/// The pictures in list order; each sprite is named by its code. A picture that cannot be read
/// is the UnknownFlag one (with a warning), so every index still shows something.
const std::vector<std::shared_ptr<platform::Sprite>>& Sprites();
/// The picture shown where no flag is known: the flag of planet Earth.
std::shared_ptr<platform::Sprite> UnknownFlag();
/// The position of the code in the list, or -1.
int IndexOf(const std::string& code);

/// Reads one shipped flag picture (`file` inside AssetDir "flags/"), halved to save memory;
/// nullptr when it is missing or no picture.
std::shared_ptr<platform::Sprite> Load(const std::string& file, const std::string& name);
/// Load for every code (file "<code>.png"), on a few threads; a null entry where it failed.
std::vector<std::shared_ptr<platform::Sprite>> LoadAll(const std::vector<std::string>& codes);

}  // namespace zentara::Flags
