/*
 * Looks up a page address in the settings and passes it to the system, skipping empty ones.
 */
#include "ui/Pages.h"

#include <string>

#include "platform/device/Application.h"
#include "platform/settings/Settings.h"

namespace Pages {

void Open(std::string_view settingKey) {
    const std::string url = platform::Settings::GetString(settingKey);
    if (!url.empty()) platform::Application::OpenURL(url);
}

}  // namespace Pages
