/*
 * Shows the rewarded offer panel and pays its tokens. A request logs its event at once, then
 * starts a routine that waits in real time and calls Open, which shows the panel with one of its
 * two ad buttons. GrantTokens works apart from the panel: it reaches the save record and the toast
 * through their static instances.
 */
#include "ui/OfferPopup.h"

#include "analytics/CustomAnalytics.h"
#include "persistence/SaveManager.h"
#include "platform/log/Log.h"
#include "platform/math/Saturating.h"
#include "ui/DisplayMessage.h"

using namespace platform;

void OfferPopup::ShowEnergyOfferPanel(float delay) {
    CustomAnalytics::LogEvent("ShowEnergyOffer");
    StartRoutine(ShowEnergyOfferPanelCo(delay));
}

void OfferPopup::ShowTokensOfferPanel(float delay) {
    CustomAnalytics::LogEvent("ShowTokensOffer");
    StartRoutine(ShowTokensOfferPanelCo(delay));
}

void OfferPopup::GrantTokens(int tokens) {
    SaveManager& save = *SaveManager::instance;
    // The sum is capped instead of wrapping, so a reward on top of a nearly full balance cannot
    // turn it negative.
    save.state.tokens = SaturatingAdd(save.state.tokens, tokens);
    save.UpdateState();
    Log::Info("reward: " + std::to_string(tokens) + " tokens for a watched video, " + std::to_string(save.state.tokens) +
              " in all");
    CustomAnalytics::LogEvent("RewardTokens");
    if (DisplayMessage::instance) DisplayMessage::instance->ShowMsg("+" + std::to_string(tokens) + " TOKENS");
}

void OfferPopup::OnClickNoThanks() {
    CustomAnalytics::LogEvent("OfferNoThanks");
    offerPanel->SetActive(false);
}

Routine OfferPopup::ShowEnergyOfferPanelCo(float delay) {
    co_await WaitRealtime(delay);
    Open(true);
}

Routine OfferPopup::ShowTokensOfferPanelCo(float delay) {
    co_await WaitRealtime(delay);
    Open(false);
}

void OfferPopup::Open(bool energy) {
    offerPanel->SetActive(true);
    // One flag drives both buttons in opposite senses, so a later request replaces the earlier
    // offer instead of adding to it.
    freeEnergyAdBtn->SetActive(energy);
    freeTokensAdBtn->SetActive(!energy);
}
