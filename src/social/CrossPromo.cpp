/*
 * Shows a promotion panel after a wait and handles its two buttons; opening the store page leaves
 * the panel up, only the close button hides it.
 */
#include "social/CrossPromo.h"

#include "platform/device/Application.h"
#include "platform/settings/Settings.h"

using namespace platform;

Routine CrossPromo::ShowPromo() {
    co_await WaitRealtime(2);
    promoGo->SetActive(true);
}

void CrossPromo::OnClickPromo() { Application::OpenURL(Settings::GetString("pages.grimbalStorePage")); }

void CrossPromo::OnClickClose() { promoGo->SetActive(false); }
