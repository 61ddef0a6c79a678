// An on-screen numeric keypad that edits one input field: digits and a point append, delete
// takes the last character off, clear empties the field. Checks on the text are the field's own.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/InputField.h"

class KeyPadInput : public platform::Component {
public:
    platform::Ref<platform::InputField> inputField;  // the field the keys edit

    void OnClick1() { Append("1"); }
    void OnClick2() { Append("2"); }
    void OnClick3() { Append("3"); }
    void OnClick4() { Append("4"); }
    void OnClick5() { Append("5"); }
    void OnClick6() { Append("6"); }
    void OnClick7() { Append("7"); }
    void OnClick8() { Append("8"); }
    void OnClick9() { Append("9"); }
    void OnClick0() { Append("0"); }
    void OnClickDot() { Append("."); }
    /// Removes the last character (a whole UTF-8 sequence); an empty field stays empty.
    void OnClickDel();
    void OnClickClr();

private:
    void Append(std::string_view key);
};
