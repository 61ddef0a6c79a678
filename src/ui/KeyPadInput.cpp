#include "ui/KeyPadInput.h"

#include <string>

void KeyPadInput::Append(std::string_view key) { inputField->SetText(inputField->text() + std::string(key)); }

void KeyPadInput::OnClickDel() {
    std::string text = inputField->text();
    if (text.empty()) return;
    // A name typed before may end in a character of several bytes: it goes whole.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    inputField->SetText(text);
}

void KeyPadInput::OnClickClr() { inputField->SetText(""); }
