// The key shortcuts of a running game: S writes a screenshot for everyone; I (one more career
// level) and D (forget the view settings) only for developers (dev.keys). None of them acts
// while a text field has the keyboard, where the letters are typed.
#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/XRSaveManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "social/ScreenshotEditor.h"
#include "social/SocialFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

class KeyShortcutsTest : public SocialTest {
protected:
    KeyShortcutsTest() {
        MakeWith<Quorin::XR::SaveManager>("ViewSettings");
        GameObject* eye = Make("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
        MakeWith<ScreenshotEditor>("ScreenshotEditor");
        field = MakeWith<InputField>("NameField");
        Frames(1);
    }
    /// Each letter as the desktop delivers it: the key goes down and the character is typed.
    void Type(const std::string& letters) {
        for (char c : letters) {
            const KeyCode key = *KeyFromName(std::string(1, c));
            InputFeed::PressKey(key);
            InputFeed::TypeText(std::string(1, c));
            Frames(1);
            InputFeed::ReleaseKey(key);
            Frames(3);  // the screenshot lands at the end of its frame
        }
    }
    std::size_t Screenshots() const {
        const std::string folder = home / "Desktop/Screenshots";
        if (!std::filesystem::is_directory(folder)) return 0;
        return std::distance(std::filesystem::directory_iterator(folder), {});
    }

    InputField* field = nullptr;
};

TEST_F(KeyShortcutsTest, LettersTypedIntoAFieldAreTextAndTheDevelopmentKeysNeedTheSetting) {
    struct Case {
        const char* name;
        bool devKeys;
        bool typing;
        const char* text;
        int level;
        bool viewSettingsKept;
        std::size_t screenshots;
    };
    for (const Case& c : {
             Case{"TypingWithDevKeys", true, true, "idis", 1, true, 0},
             Case{"TypingWithoutDevKeys", false, true, "idis", 1, true, 0},
             Case{"PlayerKeys", false, false, "", 1, true, 1},
             Case{"DeveloperKeys", true, false, "", 3, false, 1},
         }) {
        SCOPED_TRACE(c.name);
        Settings::Set("dev.keys", c.devKeys ? "true" : "false");
        state().playerLevel = 1;
        SaveManager::instance->UpdateState();
        Quorin::XR::SaveManager::Instance->UpdateStats();
        std::filesystem::remove_all(home / "Desktop");
        field->SetText("");
        if (c.typing) field->ActivateInputField();
        else field->DeactivateInputField();

        Type("idis");
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(state().playerLevel, c.level);
        SaveManager::instance->Load();
        EXPECT_EQ(state().playerLevel, c.level) << "as stored";
        EXPECT_EQ(PlayerPrefs::HasKey(Quorin::XR::SaveManager::key), c.viewSettingsKept);
        EXPECT_EQ(Screenshots(), c.screenshots);
    }
}

TEST_F(KeyShortcutsTest, AFieldGoneWhileFocusedGivesTheKeyboardBack) {
    field->ActivateInputField();
    EXPECT_TRUE(Input::textFocused());
    Destroy(&field->gameObject());
    Frames(1);
    EXPECT_FALSE(Input::textFocused());
    Type("s");
    EXPECT_EQ(Screenshots(), 1u);
}

}  // namespace
}  // namespace zentara::test
