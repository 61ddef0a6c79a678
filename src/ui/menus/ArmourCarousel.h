// What the two home screens share: the progress line and the armour carousel. An armour unlocks
// when the player's progress (multiplayer wins plus career levels beyond the first) reaches its
// requirement; the armour in use is always the highest-numbered unlocked one, whichever card is
// being browsed.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/menus/CharStats.h"

class ArmourCarousel : public platform::Component {
public:
    platform::Ref<platform::Text> tokensText;
    platform::Ref<platform::Text> multiWinsText;
    std::vector<CharStats> charStats;  // the armour table, in carousel order
    std::vector<platform::Ref<platform::GameObject>> navBtns;  // [0] previous, [1] next
    platform::Ref<platform::Image> charImg;
    platform::Ref<platform::Text> suitNameText;
    platform::Ref<platform::Text> healthText;
    platform::Ref<platform::Text> damageText;
    platform::Ref<platform::Text> lockText;
    int armorIndex = 0;      // the card being shown
    int bestCharIndex = 0;   // the armour in use

    void OnClickNextChar();
    void OnClickPrevChar();
    /// Recomputes the unlocks and the armour in use, saves it, and redraws the card.
    void CheckChar();
    /// Keeps the tokens line up to date (a watched video pays while the home is open).
    void LateUpdate() override;

protected:
    /// The progress line, the unlocks, and the carousel opened on the best armour.
    void ShowProgress(platform::Text& levelText);
    /// multiWins + playerLevel - 1.
    static int ProgressCount();

private:
    void ShowTokens();
    void UnlockArmours();
    void SelectBestArmour();
    void DrawCard();

    int shownTokens = 0;
};
