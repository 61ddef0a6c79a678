/*
 * Logs an offer request at once, then lets a routine wait and open the panel. Both offers share
 * that panel and differ only in the button Open shows.
 */
#include "ui/OfferPopup.h"

#include "analytics/CustomAnalytics.h"

using namespace platform;

void OfferPopup::ShowEnergyOfferPanel(float delay) {
    CustomAnalytics::LogEvent("ShowEnergyOffer");
    StartRoutine(ShowEnergyOfferPanelCo(delay));
}

void OfferPopup::ShowTokensOfferPanel(float delay) {
    CustomAnalytics::LogEvent("ShowTokensOffer");
    StartRoutine(ShowTokensOfferPanelCo(delay));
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
    // Both buttons are set on every opening, so the one from an earlier offer does not linger.
    freeEnergyAdBtn->SetActive(energy);
    freeTokensAdBtn->SetActive(!energy);
}
