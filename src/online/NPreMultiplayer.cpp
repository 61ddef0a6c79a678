/*
 * Runs one opponent search for each opening of the lobby, as coroutines that stop one another.
 * FindOpponent starts the time-out and the request, then flips pictures while findingUser is set;
 * a finished request or the time-out clears it. A reply with a user passes through OnReceivedData,
 * which stops the time-out and starts OnMatchFound, and that writes the opponent into the save
 * record before fading out. The countdown reads userData again at its end, so the list must still
 * hold the opponent then.
 */
#include "online/NPreMultiplayer.h"

#include <algorithm>
#include <cctype>

#include "services/AudioManager.h"
#include "persistence/GameType.h"
#include "online/GameServer.h"
#include "persistence/SaveManager.h"
#include "platform/net/JsonHelper.h"
#include "services/FadeManager.h"
#include "ui/NCanvas.h"

using namespace platform;

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 0x7F could otherwise become.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void NPreMultiplayer::OnEnable() {
    StartRoutine(FindOpponent());
    const SaveState& state = SaveManager::instance->state;
    playerCharImg->sprite = ArmourPicture(state.armorSelected);
    // GetFlag compares names exactly, so a stored "IN" must be lowered to match a flag named "in".
    playerProfileImg->sprite = GetFlag(Lower(state.country));
    playerNameText->text = state.userName;
}

void NPreMultiplayer::OnDisable() {
    StopAllRoutines();
    request_.Cancel();
}

void NPreMultiplayer::OnClickHome() {
    AudioManager::instance->PlayButtonClick();
    NCanvas::instance->ShowHome();
}

// Both handles are kept because each side ends the other: OnReceivedData stops timeOutCo, and
// TimeOut stops getUserCo.
Routine NPreMultiplayer::FindOpponent() {
    timeOutCo = StartRoutine(TimeOut());
    getUserCo = StartRoutine(GetUser());
    findingUser = true;
    infoText->text = "Finding Opponent";
    spriteIndex = 0;
    while (findingUser) {
        searchSpriteImg->sprite = ArmourPicture(spriteIndex);
        // Wraps at the end of the list: three pictures give 0, 1, 2, 0. An empty list stays at 0,
        // where ArmourPicture returns null.
        spriteIndex = spriteIndex + 1 < static_cast<int>(playerSprites.size()) ? spriteIndex + 1 : 0;
        AudioManager::instance->PlayButtonClick();
        co_await WaitRealtime(0.1);
    }
}

Routine NPreMultiplayer::GetUser() {
    // Held in a member so that TimeOut and OnDisable can cancel it from outside this routine.
    request_ = Http::PostForm(GameServer::Url(GameServer::getUserPath), GameServer::UserForm(SaveManager::instance->state));
    const HttpRequest request = request_;
    co_await request;
    findingUser = false;
    if (request.transportFailed() || request.httpError()) infoText->text = "Internet Connection Error. Try Again";
    else if (request.text() == "nodata") infoText->text = "Server Connection Error. Try Again";
    else OnReceivedData(request.text());
}

// A reply that holds no user draws no opponent: the lobby waits for its time-out.
void NPreMultiplayer::OnReceivedData(const std::string& data) {
    userData = JsonHelper::FromJson<UserData>(JsonHelper::FixJson(data));
    // Another player's name is shown and stored as plain text, no longer than a registered one.
    for (UserData& user : userData) user.username = GameServer::PlainUserName(user.username);
    if (userData.empty()) return;
    const UserData& opponent = userData.front();
    oppCharImg->sprite = playerCharImg->sprite;
    oppProfileImg->sprite = FlagAt(opponent.profileid);
    oppNameText->text = opponent.username;
    StartRoutine(OnMatchFound());
    // The countdown takes 3 s, so after a reply at 8 s a running time-out would replace its text
    // at 10 s.
    StopRoutine(timeOutCo);
}

Routine NPreMultiplayer::OnMatchFound() {
    findingUser = false;
    timerSound->Play();
    infoText->text = "Starting Match In 3";
    co_await WaitRealtime(1);
    infoText->text = "Starting Match In 2";
    co_await WaitRealtime(1);
    infoText->text = "Starting Match In 1";
    co_await WaitRealtime(1);
    const UserData& opponent = userData.front();
    SaveState& state = SaveManager::instance->state;
    state.oppName = opponent.username;
    // This takes the server's flag index, not a country code.
    state.oppCountry = opponent.profileid;
    state.gameModeSelected = static_cast<int>(GameType::multiplayer);
    SaveManager::instance->UpdateState();
    FadeManager::instance->FadeOut(2);
}

Routine NPreMultiplayer::TimeOut() {
    co_await WaitSeconds(10);
    findingUser = false;
    // GetUser is stopped before the request is cancelled, so it cannot go on to write a message of
    // its own.
    StopRoutine(getUserCo);
    request_.Cancel();  // its connection is not left open on a server that never answers
    infoText->text = "No Player Found Try Again";
}

std::shared_ptr<Sprite> NPreMultiplayer::GetFlag(const std::string& c) const {
    for (const auto& flag : flagSprites)
        if (flag->name == c) return flag;
    return unknownFlagSprite;
}

// The server's profile id is a flag index; one outside this build's list shows no known flag.
std::shared_ptr<Sprite> NPreMultiplayer::FlagAt(int profileid) const {
    // With 5 flags, 0 to 4 are drawn while -1 and 5 give the unknown flag. The sign is tested
    // before the cast, which would turn -1 into a huge index.
    if (profileid < 0 || profileid >= static_cast<int>(flagSprites.size())) return unknownFlagSprite;
    return flagSprites[static_cast<std::size_t>(profileid)];
}

// A stored armour outside the table shows the first picture.
std::shared_ptr<Sprite> NPreMultiplayer::ArmourPicture(int armour) const {
    // Must come first: the fallback index 0 needs at least one picture.
    if (playerSprites.empty()) return nullptr;
    if (armour < 0 || armour >= static_cast<int>(playerSprites.size())) armour = 0;
    return playerSprites[static_cast<std::size_t>(armour)];
}
