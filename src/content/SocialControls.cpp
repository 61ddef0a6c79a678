#include "content/SocialControls.h"

#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "social/CrossPromo.h"
#include "social/NativeShareManager.h"
#include "social/Promo.h"
#include "social/ScreenshotEditor.h"
#include "social/Test.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

const Color kNeon = Color::Hex(0x18FFFF);
const Color kCard{0.02f, 0.03f, 0.08f, 0.92f};

Button* LabelledButton(const std::string& name, GameObject& parent, Ui::Box box, const std::string& caption, Color back,
                       int fontSize) {
    Image* face = Ui::Picture(name, parent, box, back);
    face->raycastTarget = true;
    Ui::Label("Label", face->gameObject(), {Ui::kStretch}, caption, fontSize, Color::black());
    return face->gameObject().AddComponent<Button>();
}

// A card with a heading, a line of text, an action button and a close button in its corner.
GameObject* PromoCard(GameObject& holder, const std::string& game, const std::string& line, const std::string& action,
                      Button*& actionButton, Button*& closeButton) {
    Image* card = Ui::Picture("Card", holder, {Ui::kStretch}, kCard);
    card->raycastTarget = true;
    GameObject& go = card->gameObject();
    Ui::Label("Game", go, {{0.5f, 1}, {0, -20}, {440, 70}, {0.5f, 1}}, game, 52, kNeon);
    Ui::Label("Line", go, {{0.5f, 0.5f}, {0, 10}, {440, 80}}, line, 30, Color::white());
    actionButton = LabelledButton("Action", go, {{0.5f, 0}, {0, 24}, {300, 76}, {0.5f, 0}}, action, kNeon, 34);
    closeButton = LabelledButton("Close", go, {{1, 1}, {-8, -8}, {56, 56}, {1, 1}}, "X", Color::Hex(0xB0BEC5), 34);
    return &go;
}

}  // namespace

GameObject* BuildShareButton(GameObject& parent, Ui::Box box, NativeShareManager& manager) {
    Button* button = LabelledButton("ShareButton", parent, box, "SHARE", Color::Hex(0xFFD740), 44);
    Ref<NativeShareManager> target = &manager;
    button->onClick.AddListener([target] {
        if (target) target->ShareCurrentScreenshot();
    });
    return &button->gameObject();
}

CrossPromo* BuildCrossPromo(GameObject& parent, Ui::Box box) {
    GameObject* holder = Ui::Rect("CrossPromo", parent, box);
    holder->SetActive(false);  // the scene's values are in place before the component wakes
    auto* promo = holder->AddComponent<CrossPromo>();
    Button *download = nullptr, *close = nullptr;
    promo->promoGo = PromoCard(*holder, "GRIMBAL", "From the makers of Zentara", "PLAY", download, close);
    promo->promoGo->SetActive(false);
    Ref<CrossPromo> target = promo;
    download->onClick.AddListener([target] { target->OnClickPromo(); });
    close->onClick.AddListener([target] { target->OnClickClose(); });
    holder->SetActive(true);
    return promo;
}

Promo* BuildPromo(GameObject& parent, Ui::Box box) {
    GameObject* holder = Ui::Rect("Promo", parent, box);
    holder->SetActive(false);
    auto* promo = holder->AddComponent<Promo>();
    Button *download = nullptr, *close = nullptr;
    promo->promo = PromoCard(*holder, "SOLVANE", "Try our puzzle adventure", "DOWNLOAD", download, close);
    Ref<Promo> target = promo;
    download->onClick.AddListener([target] { target->OnClickDownload(); });
    close->onClick.AddListener([target] { target->OnClickClose(); });
    holder->SetActive(true);
    return promo;
}

NativeShareManager* BuildSharing() { return GameObject::Create("NativeShareManager")->AddComponent<NativeShareManager>(); }

void BuildDevelopmentAids() {
    GameObject* aids = GameObject::Create("ScreenshotEditor");
    aids->AddComponent<ScreenshotEditor>();
    // Never in a player's game: a development run asks for it.
    if (Settings::GetBool("dev.panorama")) aids->AddComponent<Test>();
}

}  // namespace zentara::Scenes
