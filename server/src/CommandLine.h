// zentara-server's command line.
#pragma once

#include "ServerConfig.h"

#include <string>
#include <vector>

namespace zentara::server {

struct CommandLine {
    ServerConfig config;
    bool help = false;
};

/// Reads the arguments after the program name. Throws std::invalid_argument with a message
/// that names the bad argument.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The --help text.
std::string HelpText();

}  // namespace zentara::server
