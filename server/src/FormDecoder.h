// Decodes an application/x-www-form-urlencoded body fed piece by piece as it arrives. The
// decoder keeps its place across pieces (even inside a percent escape), so the fields come out
// the same wherever TCP happened to cut the body.
//
// The rules are those of common form parsers: fields are split at '&', a field's name ends at
// its first '=', a field without '=' is a name with an empty value, '+' is a space and %XX is
// the byte XX. Every other byte stands for itself, a raw NUL byte as much as "%00" does, so the
// field rules treat both alike. The one thing that voids a form is a '%' not followed by two hex
// digits.
#pragma once

#include "FormFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentara::server {

class FormDecoder {
public:
    void Feed(std::string_view piece);
    /// Ends the body: the fields (the first of duplicates kept), or nullopt when it held a bad
    /// percent escape or ended inside one. Call once.
    std::optional<FormFields> Finish();

private:
    void Take(char c);
    void EndField();

    FormFields fields_;
    std::string name_, value_;
    bool inValue_ = false;    // past the field's '='
    int escapeDigits_ = 0;    // hex digits a '%' still owes
    int escapeByte_ = 0;
    bool malformed_ = false;
};

}  // namespace zentara::server
