/*
 * Builds the ad surfaces out of ordinary UI objects and runs the countdown on the full-screen one.
 * Open puts up a root, takes the screen and hangs the poster and the Close button under it; Update
 * then compares real time with closableAt until closing is allowed. Closing goes through the
 * callback given to Open, and that callback is expected to call Dismiss, which returns the screen.
 * The banner shares the drawing helpers but never takes the screen and has no timer.
 */
#include "platform/services/AdPanel.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Find.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/services/HouseAdArt.h"
#include "platform/services/OverlayPanel.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

constexpr int kOverEverything = 32000;

RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset = {0, 0}) {
    RectTransform& rect = OverlayPanel::Place(go, anchorMin, anchorMax);
    rect.anchoredPosition = offset;
    return rect;
}

// Overflow lets a long line run past its rectangle instead of wrapping. With raycastTarget off the
// text takes no presses, so they reach the button it is drawn on.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vector2 min, Vector2 max,
            Vector2 offset = {0, 0}) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    Place(*go, min, max, offset);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    return *label;
}

// Neon lettering: a magenta haze on either side, the cyan tube on top.
void NeonName(GameObject& parent, int size, Vector2 min, Vector2 max) {
    // The shift grows with the lettering: size 150 gives 6 units each way, size 60 gives 2.4. Both
    // hazes are created before the name so that it ends up in front.
    const float spread = size * 0.04f;
    for (Vector2 offset : {Vector2{-spread, -spread}, Vector2{spread, spread}}) {
        Text& haze = Label(parent, "NameGlow", HouseAdArt::kGameName, size, min, max, offset);
        haze.fontStyle = FontStyle::Bold;
        haze.color = Color(HouseAdArt::kNeonMagenta.r, HouseAdArt::kNeonMagenta.g, HouseAdArt::kNeonMagenta.b, 0.6f);
    }
    Text& name = Label(parent, "Name", HouseAdArt::kGameName, size, min, max);
    name.fontStyle = FontStyle::Bold;
    name.color = HouseAdArt::kNeonCyan;
}

// The small mark that tells a player this is an ad.
void AdMark(GameObject& parent, Vector2 min, Vector2 max, int size) {
    GameObject* mark = GameObject::Create("AdMark", &parent.transform());
    Place(*mark, min, max);
    auto* back = mark->AddComponent<Image>();
    back->color = Color(0, 0, 0, 0.6f);
    back->raycastTarget = false;
    Label(*mark, "Label", "Ad", size, {0, 0}, {1, 1}).color = HouseAdArt::kNeonCyan;
}

// Only the pointer is moved; the texture itself stays shared with HouseAdArt, while each call
// makes its own sprite.
Image& Picture(GameObject& go, std::shared_ptr<Texture2D> art) {
    auto* image = go.AddComponent<Image>();
    image->sprite = Sprite::Create(std::move(art));
    return *image;
}

Button& ButtonOn(GameObject& parent, const std::string& name, Color color, Vector2 min, Vector2 max) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    Place(*go, min, max);
    go->AddComponent<Image>()->color = color;
    return *go->AddComponent<Button>();
}

}  // namespace

AdPanel& AdPanel::Open(double closableAfter, bool closesItself, std::function<void()> onClose,
                       std::function<void()> onClick) {
    GameObject& root = OverlayPanel::Root(kName, kOverEverything);
    // Begin gets the same object that the component is added to, so Dismiss can hand gameObject()
    // to End as the matching call.
    ScreenTakeover::Begin(root);
    auto* panel = root.AddComponent<AdPanel>();
    panel->closableAt = Time::realtimeSinceStartup + closableAfter;
    panel->closesItself = closesItself;
    panel->onClose_ = std::move(onClose);

    GameObject* bodyObject = GameObject::Create("Ad", &root.transform());
    Place(*bodyObject, {0, 0}, {1, 1});
    Picture(*bodyObject, HouseAdArt::Poster());
    Button& body = *bodyObject->AddComponent<Button>();
    body.onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    panel->adButton = &body;
    // Anchors are fractions of the parent from its lower-left corner: the name fills 66% to 88% of
    // the height, the tagline 56% to 64% just below.
    NeonName(*bodyObject, 150, {0.05f, 0.66f}, {0.95f, 0.88f});
    Label(*bodyObject, "Tagline", HouseAdArt::kTagline, 52, {0.05f, 0.56f}, {0.95f, 0.64f}).color = Color::white();
    AdMark(*bodyObject, {0.015f, 0.9f}, {0.075f, 0.97f}, 36);

    Button& close = ButtonOn(root, "Close", Color(0.85f, 0.85f, 0.85f, 1), {0.82f, 0.86f}, {0.97f, 0.96f});
    close.interactable = false;
    // The listener tests this Ref before using it, so a press that finds the panel gone does
    // nothing.
    Ref<AdPanel> self = panel;
    close.onClick.AddListener([self] {
        if (self && self->onClose_) self->onClose_();
    });
    panel->closeButton = &close;
    panel->countdown = &Label(close.gameObject(), "Label", "", 32, {0, 0}, {1, 1});
    // Fills in the empty countdown label at once instead of leaving it blank until the next
    // update.
    panel->Update();
    return *panel;
}

// Nothing here clears onClose_, so it may be called again on a later update or by a button press;
// the callback must tolerate that, as the one in AdNetwork does with its closed flag.
void AdPanel::Update() {
    const double left = closableAt - Time::realtimeSinceStartup;
    const bool closable = left <= 0;
    closeButton->interactable = closable;
    // Rounding up means 4.2 seconds left reads "Close in 5" and the last fraction reads "Close in
    // 1", never 0.
    countdown->text = closable ? "Close" : "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
    countdown->color = closable ? Color::black() : Color::gray();
    // The back key closes a full-screen ad once it may be closed, as it does on a phone.
    if (closable && onClose_ && (closesItself || Input::GetKeyDown(KeyCode::Escape))) onClose_();
}

// Does not call onClose_ itself, so the callback can call this without recursion. The takeover
// ends while the root still exists.
void AdPanel::Dismiss() {
    ScreenTakeover::End(gameObject());
    Destroy(&gameObject());
}

void AdPanel::ShowBanner(std::function<void()> onClick) {
    // A second call while the banner is up changes nothing: the first onClick stays and the new
    // one is dropped.
    if (FindByName(kBannerName)) return;
    GameObject& root = OverlayPanel::Root(kBannerName, kOverEverything);
    // The standard banner: 320 × 50 at the bottom centre, scaled with the screen.
    GameObject* strip = GameObject::Create("Banner", &root.transform());
    RectTransform& rect = RectTransform::Of(*strip);
    // With both anchors on one point, sizeDelta is the full size: 960 × 150, three times the
    // standard banner and the same 6.4:1 as the 512 × 80 art. The bottom pivot rests the strip on
    // the screen edge.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {960, 150};
    Picture(*strip, HouseAdArt::Strip());
    strip->AddComponent<Button>()->onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    NeonName(*strip, 60, {0.08f, 0.3f}, {0.92f, 0.95f});
    Label(*strip, "Tagline", HouseAdArt::kTagline, 22, {0.08f, 0.06f}, {0.92f, 0.32f}).color = Color::white();
    AdMark(*strip, {0.015f, 0.62f}, {0.075f, 0.92f}, 22);
}

}  // namespace platform
