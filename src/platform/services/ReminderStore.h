// The pending reminders of a data directory, kept in its reminders.json so that they outlive
// the run. A file that is unreadable or not ours counts as no reminders; an entry with a wrong
// field is skipped, the others are kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/LocalNotifications.h"

namespace platform::ReminderStore {

/// The file in the data directory; empty when there is no data directory.
std::string Path();
std::vector<Reminder> Load();
/// Writes them whole (an empty list removes the file). Returns an error line on failure.
std::optional<std::string> Save(const std::vector<Reminder>& reminders);

std::string ToJson(const std::vector<Reminder>& reminders);
std::vector<Reminder> FromJson(const std::string& text);

}  // namespace platform::ReminderStore
