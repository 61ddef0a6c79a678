/*
 * Closes the promotion panel on either button; the download button first logs the click and opens
 * the store page.
 */
#include "social/Promo.h"

#include "analytics/CustomAnalytics.h"
#include "platform/device/Application.h"
#include "platform/settings/Settings.h"

using namespace platform;

void Promo::OnClickClose() { promo->SetActive(false); }

void Promo::OnClickDownload() {
    CustomAnalytics::LogEvent("Promo");
    Application::OpenURL(Settings::GetString("pages.solvaneStorePage"));
    promo->SetActive(false);
}
