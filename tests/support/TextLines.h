// A text cut into its lines, without the line ends (for tests that read what a program printed
// or wrote).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zentara::testing {

inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace zentara::testing
