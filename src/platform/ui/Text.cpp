/*
 * Prepares a label's text for drawing by removing the markup it recognises.
 */
#include "platform/ui/Text.h"

namespace platform {

// A < starts a tag only if a known name follows it directly and a > comes later: "<b>Hi</b>" gives
// "Hi", while "1 < 2" stays whole.
std::string StripRichText(const std::string& text) {
    static const char* const tags[] = {"b>", "i>", "size=", "color=", "/b>", "/i>", "/size>", "/color>"};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            bool known = false;
            for (const char* tag : tags)
                if (close != std::string::npos && text.compare(i + 1, std::char_traits<char>::length(tag), tag) == 0) known = true;
            if (known) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Text::shown() const { return supportRichText ? StripRichText(text) : text; }

}  // namespace platform
