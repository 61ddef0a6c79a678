/*
 * Builds a full-screen ad and a banner from ordinary UI objects and animates them by real time.
 * Open takes the screen, assembles the parts and keeps them in the panel, and each Update then
 * derives their look from the time since opening and unlocks the close button once the wait is
 * over. Closing only calls onClose_; the panel stays until its opener calls Dismiss, which returns
 * the screen and destroys it. The banner takes no screen and has its own component to change the
 * game it shows.
 */
#include "platform/services/AdPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Find.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/services/HouseAdArt.h"
#include "platform/services/OverlayPanel.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

constexpr int kOverEverything = 32000;
constexpr int kRobots = 3;
constexpr double kBannerSeconds = 6;  // each sibling game's turn on the banner

// Anchors are fractions of the parent, so {0, 0} to {1, 1} fills it; the offset then shifts the
// whole rectangle.
RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset = {0, 0}) {
    RectTransform& rect = OverlayPanel::Place(go, anchorMin, anchorMax);
    rect.anchoredPosition = offset;
    return rect;
}

// Overflow keeps long text on one line, and with raycastTarget off a tap passes through to the
// button behind the label.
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

// Neon lettering: a magenta haze on either side, the cyan tube on top. Returns the tube.
Text& NeonName(GameObject& parent, const std::string& text, int size, Vector2 min, Vector2 max) {
    // The haze grows with the lettering: size 60 puts the two copies 2.4 units off, one down and
    // left, the other up and right. They are made before the tube so that it lies over them.
    const float spread = size * 0.04f;
    for (Vector2 offset : {Vector2{-spread, -spread}, Vector2{spread, spread}}) {
        Text& haze = Label(parent, "NameGlow", text, size, min, max, offset);
        haze.fontStyle = FontStyle::Bold;
        haze.color = Color(HouseAdArt::kNeonMagenta.r, HouseAdArt::kNeonMagenta.g, HouseAdArt::kNeonMagenta.b, 0.6f);
    }
    Text& name = Label(parent, "Name", text, size, min, max);
    name.fontStyle = FontStyle::Bold;
    name.color = HouseAdArt::kNeonCyan;
    return name;
}

// The banner's turn: which sibling game it shows, moved on every few seconds of real time.
class BannerRotation : public Component {
public:
    std::vector<Ref<Text>> names;  // the tube and its haze, all showing one game's name
    std::size_t shown = 0;
    double nextAt = 0;

    // The index wraps, so the step after the last game shows the first. The next turn counts from
    // now, so after a long pause the banner moves on one game instead of catching up.
    void Show(std::size_t game) {
        shown = game % HouseAdArt::kSiblingGames.size();
        for (auto& name : names)
            if (name) name->text = HouseAdArt::kSiblingGames[shown].name;
        nextAt = Time::realtimeSinceStartup + kBannerSeconds;
    }
    void Update() override {
        if (Time::realtimeSinceStartup >= nextAt) Show(shown + 1);
    }
    void OpenShownGame() const {
        // With no page set for the game, the click opens nothing.
        const std::string page = Settings::GetString(HouseAdArt::kSiblingGames[shown].pageSetting);
        if (!page.empty()) Application::OpenURL(page);
    }
};

// 0 at the start, 1 from `seconds` on, easing out.
float EaseIn(double elapsed, double seconds) {
    // Clamped at both ends, so a negative time, as for a part that starts late, gives 0. Halfway
    // through, t is 0.5 and the result 1 - 0.125 = 0.875.
    const float t = static_cast<float>(std::min(1.0, std::max(0.0, elapsed / seconds)));
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// A robot's flight over the grid: a slow sweep across with a bob, and every so often a hit
// that blows it up (it swells and fades) before the next one comes in.
void FlyRobot(Image& robot, int k, double t) {
    // Shifts each robot along its curves so that they do not move in step.
    const double phase = k * 2.1;
    RectTransform& rect = RectTransform::Of(robot.gameObject());
    // The sweep covers 0.1 to 0.9 of the parent's width, and the bob below 0.21 to 0.45 of its
    // height.
    const float x = 0.5f + 0.4f * static_cast<float>(std::sin(t * 0.6 + phase));
    const float y = 0.33f + 0.12f * static_cast<float>(std::sin(t * 1.3 + phase * 1.7));
    rect.anchorMin = rect.anchorMax = {x, y};
    // A cycle lasts 2.7 seconds and opens with a hit of 0.3. The shift of 0.9 per robot spreads
    // the hits evenly: robot 0 at time 0, robot 2 at 0.9, robot 1 at 1.8.
    const double cycle = std::fmod(t + k * 0.9, 2.7);
    const bool hit = cycle < 0.3;
    // During a hit the scale runs from 1 to 2.5 while the alpha falls from 1 to 0; otherwise it
    // pulses between 0.7 and 1.
    const float swell = hit ? 1 + static_cast<float>(cycle) * 5 : 0.85f + 0.15f * static_cast<float>(std::sin(t * 4 + phase));
    robot.transform().SetLocalScale({swell, swell, 1});
    robot.color = hit ? Color(1, 0.8f, 0.4f, 1 - static_cast<float>(cycle / 0.3)) : Color::white();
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
    // From here on only components the takeover includes get their frame hooks, so every part of
    // the ad is built under this root.
    ScreenTakeover::Begin(root);
    auto* panel = root.AddComponent<AdPanel>();
    panel->closableAt = Time::realtimeSinceStartup + closableAfter;
    panel->closesItself = closesItself;
    panel->onClose_ = std::move(onClose);

    panel->openedAt = Time::realtimeSinceStartup;
    // Sized before the first Update, because Animate takes the frame index modulo this size. The
    // sprites themselves are made when first shown.
    panel->frames_.resize(HouseAdArt::kPosterFrames);

    GameObject* bodyObject = GameObject::Create("Ad", &root.transform());
    Place(*bodyObject, {0, 0}, {1, 1});
    panel->art = &Picture(*bodyObject, HouseAdArt::Poster());
    Button& body = *bodyObject->AddComponent<Button>();
    // A click on the ad reports to the opener and leaves the panel open.
    body.onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    panel->adButton = &body;
    for (int k = 0; k < kRobots; ++k) {
        GameObject* robot = GameObject::Create("Robot", &bodyObject->transform());
        RectTransform::Of(*robot).sizeDelta = {90, 90};
        Image& image = Picture(*robot, HouseAdArt::Robot());
        image.raycastTarget = false;
        panel->robots.push_back(&image);
    }
    GameObject* title = GameObject::Create("Title", &bodyObject->transform());
    Place(*title, {0.05f, 0.66f}, {0.95f, 0.88f});
    NeonName(*title, HouseAdArt::kGameName, kTitleSize, {0, 0}, {1, 1});
    // Collects the haze and the tube together, so Animate resizes them as one.
    for (Text* text : title->GetComponentsInChildren<Text>()) panel->title.push_back(text);
    panel->tagline = &Label(*bodyObject, "Tagline", HouseAdArt::kTagline, 52, {0.05f, 0.56f}, {0.95f, 0.64f});
    AdMark(*bodyObject, {0.015f, 0.9f}, {0.075f, 0.97f}, 36);
    Image& track = OverlayPanel::Panel(*bodyObject, "Timeline", Color(0, 0, 0, 0.55f), {0, 0}, {1, 0.012f});
    track.raycastTarget = false;
    panel->timeline = &OverlayPanel::Panel(track.gameObject(), "Played", HouseAdArt::kNeonCyan, {0, 0}, {1, 1});
    panel->timeline->raycastTarget = false;
    panel->timeline->type = Image::Type::Filled;
    panel->timeline->fillMethod = Image::FillMethod::Horizontal;

    // A child of the root and not of the ad's body, which keeps it apart from the ad's own button.
    // It stays locked until Update finds the wait over.
    Button& close = ButtonOn(root, "Close", Color(0.85f, 0.85f, 0.85f, 1), {0.82f, 0.86f}, {0.97f, 0.96f});
    close.interactable = false;
    // The listener holds a checked reference, so a click that arrives after the panel is gone does
    // nothing.
    Ref<AdPanel> self = panel;
    close.onClick.AddListener([self] {
        if (self && self->onClose_) self->onClose_();
    });
    panel->closeButton = &close;
    panel->countdown = &Label(close.gameObject(), "Label", "", 32, {0, 0}, {1, 1});
    // Sets the opening pose, title size and countdown text at once, without waiting for the next
    // frame's Update.
    panel->Update();
    return *panel;
}

void AdPanel::Animate(double seconds) {
    // The frames loop: at 10 a second with 20 frames, 2.35 seconds would give 23, so frame 3. Each
    // sprite is created once and reused on later rounds.
    const auto frame = static_cast<std::size_t>(seconds * kVideoFps) % frames_.size();
    if (!frames_[frame]) frames_[frame] = Sprite::Create(HouseAdArt::PosterFrame(static_cast<int>(frame)));
    if (art && art->sprite != frames_[frame]) art->sprite = frames_[frame];
    for (std::size_t k = 0; k < robots.size(); ++k)
        if (robots[k]) FlyRobot(*robots[k], static_cast<int>(k), seconds);
    // The title grows from 30% to full size in 0.8 seconds; at 0.4 the easing gives 0.875, so
    // about 91%.
    const int size = static_cast<int>(std::lround(kTitleSize * (0.3f + 0.7f * EaseIn(seconds, 0.8))));
    for (auto& text : title)
        if (text) text->fontSize = size;
    // The fade starts 0.6 seconds in and is complete at 1.4.
    if (tagline) tagline->color = Color(1, 1, 1, EaseIn(seconds - 0.6, 0.8));
    const double length = closableAt - openedAt;
    // With no waiting time there is nothing to divide by, so the bar shows as full.
    if (timeline) timeline->SetFillAmount(length > 0 ? static_cast<float>(seconds / length) : 1.0f);
}

void AdPanel::Update() {
    Animate(Time::realtimeSinceStartup - openedAt);
    const double left = closableAt - Time::realtimeSinceStartup;
    const bool closable = left <= 0;
    closeButton->interactable = closable;
    // Rounded up, so 4.2 seconds left reads 5, and the count shows 1 until the button unlocks,
    // never 0.
    countdown->text = closable ? "Close" : "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
    countdown->color = closable ? Color::black() : Color::gray();
    // The back key closes a full-screen ad once it may be closed, as it does on a phone.
    if (closable && onClose_ && (closesItself || Input::GetKeyDown(KeyCode::Escape))) onClose_();
}

// Does not call onClose_, so a close handler can call this without running itself again. End gets
// the same root object that Begin was given.
void AdPanel::Dismiss() {
    ScreenTakeover::End(gameObject());
    Destroy(&gameObject());
}

// While a banner exists another call changes nothing, and its onClick is dropped.
void AdPanel::ShowBanner(std::function<void()> onClick) {
    if (FindByName(kBannerName)) return;
    GameObject& root = OverlayPanel::Root(kBannerName, kOverEverything);
    // The standard banner: 320 × 50 at the bottom centre, scaled with the screen.
    GameObject* strip = GameObject::Create("Banner", &root.transform());
    RectTransform& rect = RectTransform::Of(*strip);
    // Anchor and pivot both sit at the bottom centre, so the strip rests on the screen's lower
    // edge and extends upwards.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    // Three times 320 × 50, in the canvas's own units.
    rect.sizeDelta = {960, 150};
    Picture(*strip, HouseAdArt::Strip());
    auto* rotation = strip->AddComponent<BannerRotation>();
    Ref<BannerRotation> shown = rotation;
    strip->AddComponent<Button>()->onClick.AddListener([onClick, shown] {
        if (onClick) onClick();
        if (shown) shown->OpenShownGame();
    });
    NeonName(*strip, HouseAdArt::kSiblingGames[0].name, 60, {0.08f, 0.3f}, {0.92f, 0.95f});
    // Must come after the name is built and before Show, which writes to these labels. The tagline
    // is added later, so it is not collected and keeps its own text.
    for (Text* text : strip->GetComponentsInChildren<Text>()) rotation->names.push_back(text);
    rotation->Show(0);
    Label(*strip, "Tagline", HouseAdArt::kSiblingTagline, 22, {0.08f, 0.06f}, {0.92f, 0.32f}).color = Color::white();
    AdMark(*strip, {0.015f, 0.62f}, {0.075f, 0.92f}, 22);
}

}  // namespace platform
