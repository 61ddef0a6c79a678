// The multiplayer lobby: shows the player's card, asks the game server for an opponent while the
// armour pictures flip like a slot machine, then shows the opponent, counts down 3, 2, 1 and
// starts the match in the game scene. No answer within 10 s of game time gives up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/UserData.h"
#include "platform/net/Http.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class NPreMultiplayer : public platform::Component {
public:
    platform::Ref<platform::AudioSource> timerSound;  // played when the countdown starts
    platform::Ref<platform::Image> playerCharImg;
    platform::Ref<platform::Image> playerProfileImg;
    platform::Ref<platform::Text> playerNameText;
    platform::Ref<platform::Image> oppCharImg;
    platform::Ref<platform::Image> oppProfileImg;
    platform::Ref<platform::Text> oppNameText;
    platform::Ref<platform::Text> infoText;         // the status line
    platform::Ref<platform::Image> searchSpriteImg; // flips during the search
    std::vector<std::shared_ptr<platform::Sprite>> playerSprites;  // one per armour, in armour order
    std::vector<std::shared_ptr<platform::Sprite>> flagSprites;    // the shared flag list
    std::shared_ptr<platform::Sprite> unknownFlagSprite;
    std::vector<UserData> userData;  // the last user list received

    /// Each opening of the lobby starts a fresh search.
    void OnEnable() override;
    /// Leaving the lobby stops the search, the time-out and the countdown: no game starts, and
    /// a request still waiting is cancelled.
    void OnDisable() override;

    /// The lobby's home button.
    void OnClickHome();
    void OnReceivedData(const std::string& data);
    /// The flag picture named `c`, or the unknown flag.
    std::shared_ptr<platform::Sprite> GetFlag(const std::string& c) const;

    platform::Routine FindOpponent();
    platform::Routine GetUser();
    platform::Routine OnMatchFound();
    platform::Routine TimeOut();

private:
    std::shared_ptr<platform::Sprite> FlagAt(int profileid) const;
    std::shared_ptr<platform::Sprite> ArmourPicture(int armour) const;

    int spriteIndex = 0;
    bool findingUser = false;
    platform::RoutineHandle getUserCo;
    platform::HttpRequest request_;  // the opponent request of this search
    platform::RoutineHandle timeOutCo;
};
