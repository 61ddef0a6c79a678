// A single-line text entry. A press on it focuses it; while focused it takes the typed text of each
// frame (Input::inputString): characters are appended up to characterLimit (0: no limit; counted
// in characters, not bytes), backspace removes the last character, return ends the edit.
// A press anywhere else takes the focus away. While focused it holds the keyboard (Input::textFocused).
#pragma once

#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password, Pin };

    ContentType contentType = ContentType::Standard;
    /// Characters at most; 0 for no limit. Lowering it does not cut text already there.
    int characterLimit = 0;
    /// Shows the text (kept up to date); optional.
    Ref<Text> textComponent;
    /// Shown while the text is empty; optional.
    Ref<Graphic> placeholder;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    ~InputField() override;

    const std::string& text() const { return text_; }
    /// Cut to characterLimit and filtered by contentType; onValueChanged runs when it changes.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Accepts(char32_t c) const;
    void Changed();

    std::string text_;
    bool focused_ = false;
};

}  // namespace platform
