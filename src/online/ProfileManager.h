// The profile panel of the first start: gives the player a permanent id, finds their country by
// IP geolocation (retrying with a growing pause while it fails), and registers the typed name
// with the game server; on the server's confirmation it hands over to the view choices.
#pragma once

#include <memory>
#include <vector>

#include "online/IPDetails.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

class ProfileManager : public platform::Component {
public:
    static inline platform::Ref<ProfileManager> instance;

    platform::Ref<platform::InputField> usenameIp;  // where the name is typed
    platform::Ref<platform::Image> flagPic;
    std::vector<std::shared_ptr<platform::Sprite>> flagSprites;  // named by country code, in flag-index order
    std::shared_ptr<platform::Sprite> unknownFlagSprite;
    platform::Ref<platform::GameObject> errorTextGo;
    platform::Ref<platform::Text> errorText;
    platform::Ref<platform::GameObject> loadingGo;
    platform::Ref<platform::GameObject> doneBtn;

    /// The first pause after a failed lookup, and the longest; each failure doubles it.
    static constexpr float firstRetrySeconds = 1;
    static constexpr float longestRetrySeconds = 60;

    void Awake() override { instance = this; }
    void Start() override;
    /// A lookup or registration in flight is abandoned; its result is never applied.
    void OnDisable() override { StopAllRoutines(); }

    /// Creates the player id if there is none and resolves the country and its flag.
    void CheckProfile();
    /// The Done button: stores the typed name and registers it.
    void OnClickDone();

    platform::Routine FindCountryCo();
    platform::Routine UpdateUserCo();

    /// True once a country lookup has come back, with a country or a failure.
    bool countryLookupAnswered() const { return lookupAnswered_; }

private:
    void CreatePlayerId();
    void ShowKnownFlag();
    void ShowError(const char* text);
    void ShowViewChoices();

    IPDetails ipDetails;
    bool lookupAnswered_ = false;
};
