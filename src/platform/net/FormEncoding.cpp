// The form body every request of the game sends, the same in every build.
#include "platform/net/Http.h"

namespace platform::Http {

// Encodes the fields in one pass, byte by byte: repeated names stay separate pairs, and an empty
// field list gives an empty body.
std::string EncodeForm(const FormFields& fields) {
    static constexpr char hex[] = "0123456789ABCDEF";
    auto kept = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
               c == '.' || c == '_';
    };
    auto append = [&](std::string& out, const std::string& text) {
        // Unsigned, so that c >> 4 stays within 0-15: the byte 0xC3 gives %C3.
        for (unsigned char c : text) {
            if (kept(c)) out += static_cast<char>(c);
            else if (c == ' ') out += '+';
            else out += {'%', hex[c >> 4], hex[c & 0xF]};
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least '=', so out is empty only before the first.
        if (!out.empty()) out += '&';
        append(out, name);
        out += '=';
        append(out, value);
    }
    return out;
}

}  // namespace platform::Http
