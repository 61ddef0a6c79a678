// The offer panel: energy or tokens for watching an ad, shown after a delay of real time. The
// request is counted in analytics when it is made, even if the panel never opens. A tokens video
// watched to the end pays freeTokens.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class OfferPopup : public platform::Component {
public:
    static inline platform::Ref<OfferPopup> instance;

    platform::Ref<platform::GameObject> offerPanel;
    platform::Ref<platform::GameObject> freeEnergyAdBtn;
    platform::Ref<platform::GameObject> freeTokensAdBtn;
    int freeTokens = 100;  ///< what the tokens offer's video pays

    /// A watched tokens video: the tokens are added and saved at once, logged, and the player
    /// told. Static, so a reward that arrives after the scene changed is not lost.
    static void GrantTokens(int tokens);

    void Awake() override { instance = this; }
    void Start() override { offerPanel->SetActive(false); }

    /// Logs "ShowEnergyOffer" now and opens the energy offer `delay` seconds of real time later.
    void ShowEnergyOfferPanel(float delay);
    /// Logs "ShowTokensOffer" now and opens the tokens offer `delay` seconds of real time later.
    void ShowTokensOfferPanel(float delay);
    void CloseOfferPanel() { offerPanel->SetActive(false); }
    /// The decline button: logs "OfferNoThanks" and closes the panel.
    void OnClickNoThanks();

    platform::Routine ShowEnergyOfferPanelCo(float delay);
    platform::Routine ShowTokensOfferPanelCo(float delay);

private:
    void Open(bool energy);
};
