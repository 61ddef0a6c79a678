/*
 * Captures the drawn screen, writes it as a PNG to the cache and passes the file's path with a
 * challenge text to the share sheet. The store lines of the text are read from the settings once,
 * at construction, so a later change of setting doesn't reach an existing object.
 * SaveManager::instance must be set by the time the text is built.
 */
#include "social/NativeShareManager.h"

#include "analytics/CustomAnalytics.h"
#include "persistence/SaveManager.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/render/ImageConversion.h"
#include "platform/services/NativeShare.h"
#include "platform/settings/Settings.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/UserFolders.h"

using namespace platform;

NativeShareManager::NativeShareManager()
    : appStoreString("Appstore: " + Settings::GetString("pages.appStorePage")),
      playStoreString("GooglePlay: " + Settings::GetString("pages.playStorePage")) {}

void NativeShareManager::ShareCurrentScreenshot() { StartRoutine(TakeCSSAndShare()); }

std::string NativeShareManager::ShareText(int playerLevel) const {
    std::string text;
    // The empty strings become blank lines around the challenge; level 7 gives "... reached Level
    // 7!" as the third line.
    for (const std::string& line : {challengeString, std::string(),
                                    canYouBeatMeString + std::to_string(playerLevel) + "!", std::string(),
                                    downloadString, appStoreString, playStoreString})
        text += line + "\n";
    return text;
}

Routine NativeShareManager::TakeCSSAndShare() {
    co_await WaitRealtime(0.1);
    co_await EndOfFrame();  // the frame is fully drawn

    const int width = Screen::width, height = Screen::height;
    auto ss = Texture2D::Create(width, height, TextureFormat::RGB24);
    ss->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    ss->Apply();
    const std::string cache = UserFolders::TemporaryCache();
    const std::string filePath = UserFolders::Combine(cache, "sharedimg.png");
    std::optional<std::string> error = FileIO::CreateDirectories(cache);
    // Written only if the directory is there, so error holds whichever step failed first.
    if (!error) error = FileIO::WriteAllBytes(filePath, ImageConversion::EncodeToPNG(*ss));
    // The pixels are encoded by now; letting go here keeps the texture from being held through the
    // second wait.
    ss.reset();
    if (error) {
        // Nothing to share: the sheet stays closed and nothing is logged.
        Log::Warning("share: " + *error);
        co_return;
    }

    co_await WaitRealtime(0.1);
    // Read after the waits, so the text names the level at the time of sharing, not at the click.
    const std::string text = ShareText(SaveManager::instance->state.playerLevel);
    NativeShare().AddFile(filePath).SetSubject("VR AR Zentara").SetText(text).Share();
    CustomAnalytics::LogEvent("Share");
}
