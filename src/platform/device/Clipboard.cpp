/*
 * Keeps the last copied text and picture path in one shared state and passes each copy on to the
 * backend function, where one is installed.
 */
#include "platform/device/Clipboard.h"

namespace platform::Clipboard {
namespace {

struct State {
    Backend backend;
    std::string text;
    std::string imagePath;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void SetText(const std::string& text) {
    S().text = text;
    if (S().backend.setText) S().backend.setText(text);
}

std::string GetText() { return S().backend.getText ? S().backend.getText() : S().text; }

bool SetImage(const std::string& pngPath, std::string* why) {
    // A failed copy returns before the path is recorded, so the previous picture's path stays.
    if (S().backend.setImage && !S().backend.setImage(pngPath, why)) return false;
    S().imagePath = pngPath;
    return true;
}

const std::string& copiedImagePath() { return S().imagePath; }

void SetBackend(Backend backend) { S().backend = std::move(backend); }

void ResetForTests() {
    S().text.clear();
    S().imagePath.clear();
}

}  // namespace platform::Clipboard
