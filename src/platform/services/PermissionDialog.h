// The desktop form of the system's permission prompt: a small panel over everything with the
// question and two buttons, "Allow" and "Don't Allow", that answer every open request. Kept
// across scene loads until answered; one at a time.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace platform {

class PermissionDialog : public Component {
public:
    static constexpr const char* kName = "PermissionDialog";

    /// Puts the dialog up for the permission, unless one is up already.
    static void Open(const std::string& permission);

    Ref<Button> allowButton;
    Ref<Button> denyButton;
};

}  // namespace platform
