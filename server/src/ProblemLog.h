// Server problems (a failed database, a refused start) on standard error, at most one line a
// second so that a database outage under load does not flood the terminal.
#pragma once

#include <string_view>

namespace zentara::server {

/// Thread-safe. `message` must not hold field values or credentials.
void LogProblem(std::string_view message);

}  // namespace zentara::server
