/*
 * Shows a message panel for a set time, using a coroutine that hides it again after the wait.
 */
#include "services/DisplayMessage.h"

using namespace platform;

void DisplayMessage::Start() {
    infoGo->SetActive(false);
    if (!noticesAtStart) return;
    for (const std::string& notice : noticesAtStart()) ShowMsg(notice, 5.0f);
}

void DisplayMessage::ShowMsg(const std::string& s) { StartRoutine(Display(s)); }

void DisplayMessage::ShowMsg(const std::string& s, float time) { StartRoutine(Display(s, time)); }

Routine DisplayMessage::Display(std::string s) { return Display(std::move(s), 3.0f); }

// Takes the text by value, so the coroutine's frame holds its own copy.
Routine DisplayMessage::Display(std::string s, float t) {
    infoGo->SetActive(true);
    infoTxt->text = s;
    co_await WaitRealtime(t);
    infoGo->SetActive(false);
}
