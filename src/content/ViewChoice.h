// The five views a player can pick on the view selection screen, by their command-line names.
#pragma once

#include <optional>
#include <string_view>

namespace zentara {

enum class ViewChoice { normal, gyro, vr, ar, av };

/// "normal", "gyro", "vr", "ar" or "av"; nothing for any other text.
std::optional<ViewChoice> ViewChoiceFromName(std::string_view name);
const char* ViewChoiceName(ViewChoice view);

/// The three saved flags a choice stands for, as the view selection screen writes them.
struct ViewFlags {
    bool gyroMode;
    bool vrModeOn;
    bool arModeOn;
};
ViewFlags FlagsOf(ViewChoice view);

}  // namespace zentara
