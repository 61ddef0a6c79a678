/*
 * Decodes a form body one character at a time. Feed passes characters to Take, which appends to
 * the current name or value, and EndField stores the pair at each '&' and once more from Finish.
 * All progress lives in members, so a piece may end anywhere.
 */
#include "FormDecoder.h"

namespace zentara::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FormDecoder::Feed(std::string_view piece) {
    for (char c : piece) {
        if (malformed_) return;
        Take(c);
    }
}

void FormDecoder::Take(char c) {
    std::string& target = inValue_ ? value_ : name_;
    // An open escape claims the character before the switch sees it. In "%2B" the digits give 2 *
    // 16 + 11 = 43, a '+' added as a literal plus, not turned into a space; "%26" likewise does
    // not end a field.
    if (escapeDigits_ > 0) {
        int digit = HexValue(c);
        if (digit < 0) {
            malformed_ = true;
            return;
        }
        escapeByte_ = escapeByte_ * 16 + digit;
        if (--escapeDigits_ == 0) target += static_cast<char>(escapeByte_);
        return;
    }
    switch (c) {
        case '%':
            escapeDigits_ = 2;
            escapeByte_ = 0;
            break;
        case '&': EndField(); break;
        case '+': target += ' '; break;
        // Only the first '=' separates: "a=b=c" is the name "a" with the value "b=c".
        case '=':
            if (inValue_) value_ += '=';
            else inValue_ = true;
            break;
        default: target += c;
    }
}

void FormDecoder::EndField() {
    // Empty names ("&&", "=x") name nothing anyone reads.
    if (!name_.empty()) fields_.Add(std::move(name_), std::move(value_));
    // Moved-from strings have unspecified contents, and a skipped nameless field still holds its
    // value, so both are cleared before the next field.
    name_.clear();
    value_.clear();
    inValue_ = false;
}

std::optional<FormFields> FormDecoder::Finish() {
    // A body ending in "%4" still owes a digit and is void as well.
    if (malformed_ || escapeDigits_ > 0) return std::nullopt;
    // The last field has no '&' after it, so it is stored here; after a trailing '&' the name is
    // empty and nothing is added.
    EndField();
    return std::move(fields_);
}

}  // namespace zentara::server
