// The commands of zentara-save. Each returns the exit code: 0 done, 1 failed (with one
// message on `err`), 2 not understood.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// Runs one command line (program name excluded, settings flags already taken out).
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
/// The text printed for a command line that is not understood.
std::string SaveToolUsage();
