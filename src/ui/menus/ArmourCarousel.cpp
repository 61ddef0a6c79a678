/*
 * Turns saved progress into unlocked armours, picks the one in use and draws the browsed card.
 * Showing the menu runs ShowProgress, while the arrows just step armorIndex; both paths end in
 * CheckChar. Its order matters: unlocking sets bestCharIndex and the flags, selection saves the
 * stats at that index, and drawing reads the flags.
 */
#include "ui/menus/ArmourCarousel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gameplay/AudioManager.h"
#include "persistence/SaveManager.h"

using namespace platform;

// Level 1 adds nothing, so a new player without wins has progress 0; 3 wins at level 4 give 3 + 4
// - 1 = 6.
int ArmourCarousel::ProgressCount() {
    const SaveState& state = SaveManager::instance->state;
    // Counters saturate at the top of int; their sum must not wrap past it.
    const long long count = static_cast<long long>(state.multiWins) + state.playerLevel - 1;
    return static_cast<int>(std::clamp<long long>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ArmourCarousel::ShowProgress(Text& levelText) {
    const SaveState& state = SaveManager::instance->state;
    ShowTokens();
    levelText.text = "Career Level : " + std::to_string(state.playerLevel);
    multiWinsText->text = "Multiplayer Wins : " + std::to_string(state.multiWins);
    UnlockArmours();
    // bestCharIndex is current only after UnlockArmours, so that call has to come before this line
    // for the carousel to open on the best card.
    armorIndex = bestCharIndex;
    CheckChar();
}

void ArmourCarousel::ShowTokens() {
    shownTokens = SaveManager::instance->state.tokens;
    tokensText->text = std::to_string(shownTokens);
}

void ArmourCarousel::LateUpdate() {
    // The text is rebuilt only when the balance differs from the one last drawn; the first two
    // tests cover an unset label and an absent save manager.
    if (tokensText && SaveManager::instance && SaveManager::instance->state.tokens != shownTokens) ShowTokens();
}

void ArmourCarousel::OnClickNextChar() {
    AudioManager::instance->PlayButtonClick();
    armorIndex += 1;
    CheckChar();
}

void ArmourCarousel::OnClickPrevChar() {
    AudioManager::instance->PlayButtonClick();
    armorIndex -= 1;
    CheckChar();
}

// A stored record may list more armours than the table has; those have no requirement to meet.
void ArmourCarousel::UnlockArmours() {
    std::vector<bool>& unlocked = SaveManager::instance->state.unlockedArmors;
    const int progress = ProgressCount();
    const std::size_t count = std::min(unlocked.size(), charStats.size());
    for (std::size_t i = 0; i < count; ++i) {
        // An unmet requirement skips its entry without ending the scan, and the last one met wins:
        // with requirements 0, 5, 10 and progress 6, index 1 is best. A flag already set is not
        // cleared here.
        if (progress < charStats[i].winsRequired) continue;
        bestCharIndex = static_cast<int>(i);
        unlocked[i] = true;
    }
}

void ArmourCarousel::CheckChar() {
    UnlockArmours();
    SelectBestArmour();
    DrawCard();
}

void ArmourCarousel::SelectBestArmour() {
    SaveState& state = SaveManager::instance->state;
    state.armorSelected = bestCharIndex;
    // The stats are copied into the save record, so a change in the table reaches the record at
    // the next selection.
    state.health = static_cast<float>(charStats[bestCharIndex].health);
    state.damage = static_cast<float>(charStats[bestCharIndex].damage);
    SaveManager::instance->UpdateState();
}

void ArmourCarousel::DrawCard() {
    // The arrows step without a range check and rely on this clamp: -1 becomes 0. The table must
    // hold at least one armour, or the upper bound would fall below the lower.
    armorIndex = std::clamp(armorIndex, 0, static_cast<int>(charStats.size()) - 1);
    const CharStats& card = charStats[armorIndex];
    const std::vector<bool>& unlocked = SaveManager::instance->state.unlockedArmors;
    // A card beyond the end of the stored record counts as locked.
    const bool owned = armorIndex < static_cast<int>(unlocked.size()) && unlocked[armorIndex];
    suitNameText->gameObject().SetActive(owned);
    lockText->gameObject().SetActive(!owned);
    lockText->text = "Win " + std::to_string(card.winsRequired) + " Games";
    navBtns[0]->SetActive(armorIndex > 0);
    navBtns[1]->SetActive(armorIndex < static_cast<int>(charStats.size()) - 1);
    charImg->sprite = card.sprite;
    suitNameText->text = card.exosuit;
    healthText->text = std::to_string(card.health);
    damageText->text = std::to_string(card.damage);
}
