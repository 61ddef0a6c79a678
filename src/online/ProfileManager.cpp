/*
 * Takes a player from a record without an id to a registered name. Start calls CheckProfile, which
 * ensures an id and then either shows the flag of a known country or starts FindCountryCo; that
 * stores the country it finds and calls CheckProfile again, which now takes the flag branch.
 * Separately, OnClickDone saves the typed name and UpdateUserCo sends it with the id and flag
 * index. Registration does not wait for the lookup, so the index sent may still be -1.
 */
#include "online/ProfileManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "gameplay/AudioManager.h"
#include "online/GameServer.h"
#include "persistence/SaveManager.h"
#include "platform/math/Random.h"
#include "platform/net/JsonHelper.h"
#include "platform/time/Clock.h"
#include "xr/viewselection/ViewSelectionScreen.h"

using namespace platform;

namespace {

// Two letters: anything else from the service is no country at all.
bool IsCountryCode(const std::string& code) {
    // "IN" passes; an empty string, "USA" and "U1" do not.
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void ProfileManager::Start() {
    errorTextGo->SetActive(false);
    // The error line answers the last Done; once the player types again it has been read.
    Ref<GameObject> errorLine = errorTextGo;
    // The listener captures its own reference to the error line instead of this component, and
    // tests it before use.
    usenameIp->onValueChanged.AddListener([errorLine](const std::string&) {
        if (errorLine) errorLine->SetActive(false);
    });
    CheckProfile();
}

void ProfileManager::CheckProfile() {
    SaveState& state = SaveManager::instance->state;
    if (state.playerID.empty()) CreatePlayerId();
    if (!SaveManager::instance->state.country.empty()) {
        ShowKnownFlag();
    } else {
        flagPic->sprite = unknownFlagSprite;
        StartRoutine(FindCountryCo());
    }
}

// The id is two random letters and up to 13 leading digits of the clock: K, Q and
// 638412345678901234 ticks give "KQ6384123456789". It is committed at once, so later starts find
// it and CheckProfile does not make another.
void ProfileManager::CreatePlayerId() {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    id += letters[static_cast<std::size_t>(Random::Range(0, 26))];
    id += letters[static_cast<std::size_t>(Random::Range(0, 26))];
    id += std::to_string(Clock::UtcNowTicks()).substr(0, 13);
    SaveManager::instance->state.playerID = id;
    SaveManager::instance->UpdateState();
}

// A stored index outside the list (a record from a build with more flags) shows no picture.
void ProfileManager::ShowKnownFlag() {
    SaveState& state = SaveManager::instance->state;
    // An index of -1 means the flag has not been looked up yet. A match is stored, so with the
    // country's flag at position 4 later calls use 4 without searching by name.
    if (state.flagIndex == -1) {
        for (std::size_t i = 0; i < flagSprites.size(); ++i) {
            if (flagSprites[i]->name != state.country) continue;
            state.flagIndex = static_cast<int>(i);
            SaveManager::instance->UpdateState();
            flagPic->sprite = flagSprites[i];
            return;
        }
        // No flag has this name: the index stays -1, so the search is repeated at the next call,
        // and the picture is left as it was.
        return;
    }
    if (state.flagIndex >= 0 && state.flagIndex < static_cast<int>(flagSprites.size()))
        flagPic->sprite = flagSprites[static_cast<std::size_t>(state.flagIndex)];
}

// Asked until one lookup gives a country. A failure waits before the next try, twice as long each
// time up to a minute, so an unreachable service is not asked in a busy loop.
Routine ProfileManager::FindCountryCo() {
    float pause = firstRetrySeconds;
    for (;;) {
        HttpRequest request = Http::Get(GameServer::GeolocationUrl());
        co_await request;
        if (!request.transportFailed() && !request.httpError()) {
            auto details = JsonHelper::FromJsonObject<IPDetails>(request.text());
            if (details && IsCountryCode(details->countryCode)) {
                ipDetails = *details;
                // Stored in lower case because ShowKnownFlag compares it exactly with the sprite
                // names.
                SaveManager::instance->state.country = Lower(ipDetails.countryCode);
                SaveManager::instance->UpdateState();
                // The country is now set, so this call shows the flag and does not start a second
                // lookup.
                CheckProfile();
                co_return;
            }
        }
        co_await WaitRealtime(pause);
        // The pauses run 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is cut to the limit.
        pause = std::min(pause * 2, longestRetrySeconds);
    }
}

void ProfileManager::OnClickDone() {
    AudioManager::instance->PlayButtonClick();
    if (usenameIp->text().empty()) {
        ShowError("Please Enter User Name");
        return;
    }
    // Saved before the server answers, so the name stays in the record even when registration
    // fails; UserForm also reads it from there.
    SaveManager::instance->state.userName = usenameIp->text();
    SaveManager::instance->UpdateState();
    StartRoutine(UpdateUserCo());
}

Routine ProfileManager::UpdateUserCo() {
    loadingGo->SetActive(true);
    // Done is hidden while the request runs, so it cannot be clicked to send a second one; only
    // the failure path brings it back.
    doneBtn->SetActive(false);
    HttpRequest request = Http::PostForm(GameServer::Url(GameServer::updateUserPath),
                                         GameServer::UserForm(SaveManager::instance->state));
    co_await request;
    const bool answered = !request.transportFailed() && !request.httpError();
    if (answered && request.text() == "updatesuccess") {
        ShowViewChoices();
        co_return;
    }
    // The server message needs a good reply reading "nodata"; any other failure, including an
    // unexpected text, shows the connection message.
    ShowError(answered && request.text() == "nodata" ? "Server Connection Error. Try Again"
                                                       : "Internet Connection Error. Try Again");
    doneBtn->SetActive(true);
    loadingGo->SetActive(false);
}

void ProfileManager::ShowError(const char* text) {
    errorText->text = text;
    errorTextGo->SetActive(true);
}

void ProfileManager::ShowViewChoices() {
    if (auto* screen = GetComponentInParent<ViewSelectionScreen>()) screen->viewSelection->SetActive(true);
    // Done last, because disabling the panel stops its routines, including a country lookup still
    // retrying and the UpdateUserCo that called this.
    gameObject().SetActive(false);
}
