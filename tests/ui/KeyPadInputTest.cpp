// The numeric keypad: keys append to the field's text, delete takes one character off, clear
// empties it; no check of its own on what the keys make.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/EngineFixture.h"
#include "ui/KeyPadInput.h"

using namespace platform;

namespace {

class KeyPadInputTest : public zentara::test::EngineTest {
protected:
    KeyPadInputTest() {
        field = Make("Field")->AddComponent<InputField>();
        keypad = MakeWith<KeyPadInput>("Keypad");
        keypad->inputField = field;
    }
    InputField* field;
    KeyPadInput* keypad;
};

TEST_F(KeyPadInputTest, KeysTypeTheirCharactersDeleteAndClearTakeThemOff) {
    using Key = void (KeyPadInput::*)();
    struct Case {
        std::vector<Key> keys;
        const char* text;
    };
    const Case cases[] = {
        {{&KeyPadInput::OnClick1, &KeyPadInput::OnClick2, &KeyPadInput::OnClickDot, &KeyPadInput::OnClick5}, "12.5"},
        {{&KeyPadInput::OnClick1, &KeyPadInput::OnClick2, &KeyPadInput::OnClickDot, &KeyPadInput::OnClick5,
          &KeyPadInput::OnClickDel},
         "12."},
        {{&KeyPadInput::OnClick3, &KeyPadInput::OnClick4, &KeyPadInput::OnClickClr}, ""},
        {{&KeyPadInput::OnClickDot, &KeyPadInput::OnClickDot}, ".."},
        {{&KeyPadInput::OnClick0, &KeyPadInput::OnClick0, &KeyPadInput::OnClick7}, "007"},
        {{&KeyPadInput::OnClick6, &KeyPadInput::OnClick8, &KeyPadInput::OnClick9}, "689"},
        {{&KeyPadInput::OnClickDel, &KeyPadInput::OnClickClr, &KeyPadInput::OnClickDel}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field->SetText("");
        // std::invoke: unoptimised, GCC 12's UBSan checks the wrong object for `(keypad->*key)()` here.
        for (Key key : c.keys) std::invoke(key, *keypad);
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(KeyPadInputTest, DeleteTakesAWholeCharacterOffAndTheFieldsLimitHolds) {
    // The last character is two bytes in UTF-8, C3 A9; taking off a single byte would leave half
    // of it behind.
    field->SetText("7\xC3\xA9");  // 7é
    keypad->OnClickDel();
    EXPECT_EQ(field->text(), "7");
    // The field holds "7", so the key 1 fills the limit of 2 and the key 2 after it is dropped.
    field->characterLimit = 2;
    keypad->OnClick1();
    keypad->OnClick2();
    EXPECT_EQ(field->text(), "71");
}

}  // namespace
