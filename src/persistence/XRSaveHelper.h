// The record codec of the view settings: plain XML, no envelope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/XRSaveState.h"

namespace Quorin::XR {

class SaveHelper {
public:
    static std::string Serialize(const SaveState& state);
    /// A new record from XML text; nothing (and why) when the text is not a readable record.
    static std::optional<SaveState> Deserialize(std::string_view text, std::string* why = nullptr);
};

}  // namespace Quorin::XR
