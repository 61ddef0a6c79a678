// A parameterised case's name from the sentence that describes it:
// "the parent moves" -> "TheParentMoves".
#pragma once

#include <cctype>
#include <string>

namespace zentara::testing {

inline std::string CaseName(const char* sentence) {
    std::string name;
    bool upper = true;
    for (const char* c = sentence; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

}  // namespace zentara::testing
