// The developers' keys on the save stores (I: one more career level, D: forget the view
// settings). They act only when the setting dev.keys is on, and never while a text field has
// the keyboard, so a player typing a name changes nothing stored.
#pragma once

#include "platform/input/Input.h"
#include "platform/settings/Settings.h"

inline bool DevKeyDown(platform::KeyCode key) {
    return platform::Input::GetShortcutDown(key) && platform::Settings::GetBool("dev.keys", false);
}
