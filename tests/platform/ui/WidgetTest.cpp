// Widgets: Toggle, InputField, Image fill, and the listener lists behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

using namespace platform;

// Clicks and types at one widget at a time and checks its value, what it shows and what its
// listeners were told. MakeToggle and MakeField build a root whose image takes the pointer and a
// child that only displays the state. Input fed through InputFeed takes effect in the next frame,
// while setters such as SetText and SetIsOn act at once. The last test exercises UIEvent by
// itself, without the fixture.
class WidgetTest : public zentara::test::UiTest {
protected:
    Toggle* MakeToggle(Rect r) {
        GameObject* go = Make("Toggle", &canvas->transform());
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        Place(go, r);
        GameObject* mark = Make("Checkmark", &go->transform());
        t->graphic = mark->AddComponent<Image>();
        t->graphic->raycastTarget = false;
        return t;
    }

    InputField* MakeField(Rect r) {
        GameObject* go = Make("NameField", &canvas->transform());
        go->AddComponent<Image>();
        auto* f = go->AddComponent<InputField>();
        Place(go, r);
        GameObject* label = Make("Text", &go->transform());
        f->textComponent = label->AddComponent<Text>();
        f->textComponent->raycastTarget = false;
        return f;
    }
};

TEST_F(WidgetTest, AToggleFlipsOnClickAndReportsEveryChange) {
    Toggle* t = MakeToggle({0, 0, 100, 100});
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts on, which is why the first click reports false.
    ASSERT_TRUE(t->isOn());
    Click({50, 50});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic->enabled()) << "the check mark hides";
    Click({50, 50});
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    t->SetIsOn(true);
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u) << "no change, no call; and the quiet setter never calls";
    EXPECT_FALSE(t->isOn());
    // The toggle is off at this point, so a click that got through would show by turning it on.
    t->interactable = false;
    Click({50, 50});
    EXPECT_FALSE(t->isOn());
}

TEST_F(WidgetTest, AnInputFieldTakesTypingOnlyWhileFocused) {
    InputField* f = MakeField({0, 0, 400, 80});
    // Text typed without focus is dropped, not kept for later: after the click the field holds
    // "Kim" alone.
    InputFeed::TypeText("ignored");
    Frames(1);
    EXPECT_EQ(f->text(), "");
    Click({10, 10});
    EXPECT_TRUE(f->isFocused());
    InputFeed::TypeText("Kim");
    Frames(1);
    EXPECT_EQ(f->text(), "Kim");
    EXPECT_EQ(f->textComponent->text, "Kim");
    Click({1000, 1000});
    EXPECT_FALSE(f->isFocused()) << "a press elsewhere takes the focus";
    InputFeed::TypeText("!");
    Frames(1);
    EXPECT_EQ(f->text(), "Kim");
}

TEST_F(WidgetTest, TheCharacterLimitCountsCharactersAndBackspaceRemovesOne) {
    InputField* f = MakeField({0, 0, 400, 80});
    f->characterLimit = 4;
    std::vector<std::string> values;
    f->onValueChanged.AddListener([&](std::string v) { values.push_back(std::move(v)); });
    f->ActivateInputField();
    InputFeed::TypeText("Zoë");
    Frames(1);
    // Three characters are already in, so only one of the four z's fits.
    InputFeed::TypeText("zzzz");
    Frames(1);
    EXPECT_EQ(f->text(), "Zoëz") << "four characters, five bytes";
    // Both backspaces fall in one frame: the first removes the z, the second the whole two-byte ë.
    // The listener hears only the result, "Zo", and not the "Zoë" in between.
    InputFeed::TypeBackspace();
    InputFeed::TypeBackspace();
    Frames(1);
    EXPECT_EQ(f->text(), "Zo");
    EXPECT_EQ(values, (std::vector<std::string>{"Zoë", "Zoëz", "Zo"}));
    f->SetText("abcdefgh");
    EXPECT_EQ(f->text(), "abcd");
}

TEST_F(WidgetTest, ReturnEndsTheEdit) {
    InputField* f = MakeField({0, 0, 400, 80});
    std::string ended;
    f->onEndEdit.AddListener([&](std::string v) { ended = std::move(v); });
    f->ActivateInputField();
    // The newline ends the edit, and the rest of the same batch, "more", is discarded.
    InputFeed::TypeText("42\nmore");
    Frames(1);
    EXPECT_EQ(f->text(), "42");
    EXPECT_EQ(ended, "42");
    EXPECT_FALSE(f->isFocused());
}

TEST_F(WidgetTest, ContentTypesFilterWhatIsTyped) {
    InputField* f = MakeField({0, 0, 400, 80});
    f->contentType = InputField::ContentType::IntegerNumber;
    f->ActivateInputField();
    // A minus counts only at the front, so the a, the second minus and the point are dropped,
    // leaving -123.
    InputFeed::TypeText("-1a2-3.");
    Frames(1);
    EXPECT_EQ(f->text(), "-123");
    f->contentType = InputField::ContentType::Pin;
    // SetText filters as typing does. The field keeps the digits, while the label shows one star
    // for each.
    f->SetText("12x34");
    EXPECT_EQ(f->text(), "1234");
    EXPECT_EQ(f->textComponent->text, "****");
}

TEST_F(WidgetTest, AFieldThatIsNotInteractableCannotBeFocused) {
    InputField* f = MakeField({0, 0, 400, 80});
    f->interactable = false;
    Click({10, 10});
    EXPECT_FALSE(f->isFocused());
    f->interactable = true;
    f->ActivateInputField();
    f->gameObject().SetActive(false);
    EXPECT_FALSE(f->isFocused()) << "deactivation ends the edit";
}

TEST_F(WidgetTest, FillAmountIsClampedToZeroToOne) {
    auto* image = MakeWith<Image>("Bar");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so it could slip through a clamp made of plain
    // comparisons; it has to come out as 0.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {1.0f, 1.0f}, {nan, 0.0f}};
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << in;
    }
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);
    EXPECT_EQ(image->filledFraction(), (Rect{0, 0, 0.25f, 1}));
    // Origin 1 fills from the other end, so the quarter starts at 1 - 0.25 = 0.75.
    image->fillOrigin = 1;
    EXPECT_EQ(image->filledFraction(), (Rect{0.75f, 0, 0.25f, 1}));
    // The amount is still 0.25, but a simple image ignores it and is drawn whole.
    image->type = Image::Type::Simple;
    EXPECT_EQ(image->filledFraction(), (Rect{0, 0, 1, 1}));
}

TEST_F(WidgetTest, RichTextLosesItsTagsAndPlainTextKeepsEverything) {
    struct Case {
        const char* text;
        const char* rich;  // drawn with supportRichText on
    };
    // Only known, complete tags are removed; an unknown name, a loose angle bracket or a tag that
    // is never closed stays as text.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<size=400>big</size>", "big"},
        {"<color=#ff0000>red</color>", "red"},
        {"a < b > c", "a < b > c"},
        {"<unknown>tag", "<unknown>tag"},
        {"<size=40", "<size=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& label = *Make("Label", &canvas->transform())->AddComponent<Text>();
        label.text = c.text;
        EXPECT_EQ(label.shown(), c.rich);
        // The same label is read again, which shows that the tags were left out of the output and
        // not cut from the text.
        label.supportRichText = false;
        EXPECT_EQ(label.shown(), c.text);
    }
}

TEST(UIEvent, ListenersRunInOrderAndChangesWaitForTheNextInvoke) {
    UIEvent<int> e;
    std::vector<int> calls;
    auto first = e.AddListener([&](int v) { calls.push_back(v); });
    e.AddListener([&](int v) {
        calls.push_back(v * 10);
        // Added while Invoke is running, so it first runs in the next one. Invoke(2) therefore
        // gives 20 from this listener and 200 from the one added during Invoke(1), but nothing yet
        // from the one it adds itself.
        e.AddListener([&](int w) { calls.push_back(w * 100); });
    });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    e.RemoveListener(first);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{20, 200}));
    e.RemoveAllListeners();
    // Had the adding listener survived, this call would run it and leave the count above zero.
    e.Invoke(3);
    EXPECT_EQ(e.listenerCount(), 0);
}

}  // namespace
