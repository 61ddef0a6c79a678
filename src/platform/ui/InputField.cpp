/*
 * Edits a line of text stored as UTF-8 but handled as code points, so the limit, backspace and
 * masking act on characters, not bytes. SetText and Update both pass characters through Accepts,
 * then call Changed, which refreshes the label and placeholder before listeners run. Update works
 * only while focused: selection or a click gains focus, while return, deselection or disabling
 * ends the edit through DeactivateInputField.
 */
#include "platform/ui/InputField.h"

#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace platform {
namespace {

// UTF-8 is decoded leniently: a broken byte stands for itself, so nothing typed is lost.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The length test comes first because it keeps s[i + k] in bounds when a sequence is cut
        // off at the end.
        bool whole = i + extra < s.size();
        for (std::size_t k = 1; whole && k <= extra; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1: C3 & 1F gives
        // 3, then (3 << 6) | 29 gives E9, which is é.
        char32_t cp = extra ? (c & (0x3F >> extra)) : c;
        for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void Append(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Any code point from 0xC0 up counts as a letter, so Name takes é (0xE9) while Alphanumeric
// refuses it by its c < 0x80 test.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

}  // namespace

// Judges c against text_ as it stands, so callers keep text_ current while adding: in number
// fields a minus passes only as the first character, and a decimal point only once.
bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && text_.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && text_.empty()) || (c == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return IsDigit(c) || ((c < 0x80) && IsLetter(c));
        case ContentType::Name: return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::Pin: return IsDigit(c);
    }
    return false;
}

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    text_.clear();
    int count = 0;
    for (char32_t c : Decode(value)) {
        // The limit counts accepted characters only: with IntegerNumber and a limit of 3, "a12b34"
        // gives "123".
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!Accepts(c)) continue;
        Append(text_, c);
        ++count;
    }
    if (text_ != before) Changed();
}

InputField::~InputField() { Input::HoldTextFocus(this, false); }

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    Input::HoldTextFocus(this, true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that calls back here, or a later deselect, does
    // not end the same edit twice.
    focused_ = false;
    Input::HoldTextFocus(this, false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    std::vector<char32_t> chars = Decode(text_);
    bool changed = false;
    for (char32_t c : Decode(typed)) {
        if (c == '\n' || c == '\r') {
            // Text typed before the return is stored first, since onEndEdit passes text_; whatever
            // follows the return in this frame's input is dropped.
            if (changed) { text_ = Encode(chars); Changed(); }
            DeactivateInputField();
            return;
        }
        if (c == '\b') {
            if (!chars.empty()) { chars.pop_back(); changed = true; }
            continue;
        }
        // Skips rather than stops, so a backspace or return later in the same input still takes
        // effect.
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) continue;
        text_ = Encode(chars);  // Accepts looks at what is there so far
        if (!Accepts(c)) continue;
        chars.push_back(c);
        changed = true;
    }
    if (!changed) return;
    text_ = Encode(chars);
    Changed();
}

void InputField::Changed() {
    if (textComponent) {
        // One star per character: é is two bytes but shows one star.
        textComponent->text = contentType == ContentType::Password || contentType == ContentType::Pin
                                  ? std::string(Decode(text_).size(), '*')
                                  : text_;
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
    onValueChanged.Invoke(text_);
}

}  // namespace platform
